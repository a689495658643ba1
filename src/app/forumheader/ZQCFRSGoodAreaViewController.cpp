#include "app/forumheader/ZQCFRSGoodAreaViewController.h"

#include "mxp/core/MXPLog.h"

void ZQCFRSGoodAreaViewController::pushFRSGoodAreaViewController(
    const std::shared_ptr<ui::NavigationController>& /*navigation*/, const std::optional<std::string>& forumName) {
    MXP_INFO("the good area of %@: the screen ZQCFRSGoodAreaViewController is not built yet; nothing opens",
             forumName.value_or(""));
}
