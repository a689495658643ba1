#include "app/groups/ZQCIMForumGroupViewController.h"

#include "app/items/ZQCIMEnterForumGroupListItem.h"

#include "mxp/core/MXPLog.h"

void ZQCIMForumGroupViewController::pushFourmGroupViewWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& /*navigation*/,
    const std::shared_ptr<ZQCIMEnterForumGroupListItem>& item) {
    const std::string forum = item && item->forumID ? *item->forumID : std::string();
    MXP_INFO("the groups of forum %@: the screen ZQCIMForumGroupViewController is not built yet; nothing opens", forum);
}
