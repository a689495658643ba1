#include "app/chat/ZQCIMGroupChatViewController.h"

#include "app/imchat/ZQCIMChatInfo.h"

std::shared_ptr<ZQCIMGroupChatViewController>
ZQCIMGroupChatViewController::initWithChatObjId(const std::optional<std::string>& chatObjId) {
    std::shared_ptr<ZQCIMGroupChatViewController> screen(new ZQCIMGroupChatViewController());
    screen->setChatInfo(ZQCIMChatInfo::chatInfo(chatObjId, ZQCIMChatInfo::kChatGroup));
    return screen;
}
