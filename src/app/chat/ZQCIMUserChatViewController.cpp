#include "app/chat/ZQCIMUserChatViewController.h"

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/items/ZQCReplyItem.h"

std::shared_ptr<ZQCIMUserChatViewController>
ZQCIMUserChatViewController::initWithChatObjId(const std::optional<std::string>& chatObjId) {
    std::shared_ptr<ZQCIMUserChatViewController> screen(new ZQCIMUserChatViewController());
    screen->setChatInfo(ZQCIMChatInfo::chatInfo(chatObjId, ZQCIMChatInfo::kChatPrivate));
    return screen;
}
