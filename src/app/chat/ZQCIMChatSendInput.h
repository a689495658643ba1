#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <string>

// Where an outgoing message goes: the chat's kind and the ids its send
// command names.
struct ZQCIMChatSendTarget {
    int32_t chatType = 0;
    // The group, or the account's message group of private and forum chats.
    std::string groupId;
    // The peer or the forum account; empty for groups.
    std::string toUid;
    std::string toUserType;
};

// The input dictionaries of the send commands (202001, 205001). Kinds 0, 1,
// 4 and 9 send a message item, kind 2 the voice description dictionary with
// an extra info naming "recordId" and "during"; a forum account takes no
// shared content. Nothing for anything else.
namespace ZQCIMChatSendInput {

std::shared_ptr<base::Dictionary> inputFor(const ZQCIMChatSendTarget& target, int32_t mediaKind,
                                           const base::Value& message,
                                           const std::shared_ptr<base::Dictionary>& extraInfo);

// Whether a chat of this kind sends shared content at all.
bool acceptsShare(int32_t chatType);

} // namespace ZQCIMChatSendInput
