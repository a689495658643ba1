#pragma once

#include "app/imchat/ZQCIMChatMsgForumUserStorage.h"

// Forum broadcasts keep their messages in the official-forum tables.
class ZQCIMChatMsgForumBroadcastStorage final : public ZQCIMChatMsgForumUserStorage {
public:
    ZQCIMChatMsgForumBroadcastStorage() : ZQCIMChatMsgForumUserStorage(5) {}
};
