#include "app/chat/ZQCIMForumUserChatViewController.h"

#include "app/imchat/ZQCIMChatInfo.h"

namespace {

// Forum accounts page ten messages at a time.
constexpr int32_t kForumUserPageSize = 10;

} // namespace

std::shared_ptr<ZQCIMForumUserChatViewController>
ZQCIMForumUserChatViewController::initWithChatObjId(const std::optional<std::string>& chatObjId, int32_t msgType) {
    std::shared_ptr<ZQCIMForumUserChatViewController> screen(new ZQCIMForumUserChatViewController());
    const int32_t type = msgType == ZQCIMChatInfo::kChatOfficialBroadcast ? ZQCIMChatInfo::kChatOfficialBroadcast
                                                                          : ZQCIMChatInfo::kChatOfficialAccount;
    screen->setChatInfo(ZQCIMChatInfo::chatInfo(chatObjId, type));
    screen->setLoadFromStorageStep(kForumUserPageSize);
    screen->setIsPartialReloadDataInLoadMore(true);
    return screen;
}
