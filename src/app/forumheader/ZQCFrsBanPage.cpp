/*
 * Gathers the author, forum, thread and first post into a dictionary and sends it, with the page's
 * navigation controller, as the manager message that opens the ban page.
 */
#include "app/forumheader/ZQCFrsBanPage.h"

#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/messageconfig/ZQCManagerMessageDataConfig.h"
#include "app/uifoundation/ZQCBaseViewController.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/Value.h"

namespace ZQCFrsBanPage {

namespace {
constexpr int64_t kSmallManagerType = 2;
}

// The last builder argument is 2 for a small manager and 0 for others.
void open(const ZQCBaseViewController& page, const ZQCFrsDataItem& thread, const std::optional<std::string>& forumName,
          const std::optional<std::string>& forumId, bool smallManager) {
    auto info = base::Dictionary::create();
    // This entry carries the author's shown name, not an id. Here and below a missing value
    // becomes an empty string, so the receiver finds all five keys.
    info->set("userId", thread.authorInfo ? thread.authorInfo->uNameShow.value_or("") : "");
    info->set("forumName", forumName.value_or(""));
    info->set("forumId", forumId.value_or(""));
    info->set("tId", thread.tID.value_or(""));
    info->set("pId", thread.firstPostId.value_or(""));
    page.sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCManagerMessageDataConfig::kOpenCommand,
        base::Value(ZQCManagerMessageDataConfig::buildWithNavigationController(page.navigationController(), info,
                                                                               smallManager ? kSmallManagerType : 0))));
}

} // namespace ZQCFrsBanPage
