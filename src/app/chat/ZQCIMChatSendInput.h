#pragma once

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/services/ZQCIMGroupSendMsgModel.h"

#include "platform/base/SharedRoot.h"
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
// an extra info naming "recordId" and "during"; forum accounts and rooms
// take no shared content. Nothing for anything else.
namespace ZQCIMChatSendInput {

std::shared_ptr<base::Dictionary> inputFor(const ZQCIMChatSendTarget& target, int32_t mediaKind,
                                           const base::Value& message,
                                           const std::shared_ptr<base::Dictionary>& extraInfo);

// Whether a chat of this kind sends shared content at all.
bool acceptsShare(int32_t chatType);

// Whether a sent message carries a game's or a shared page's address, which
// the web pages hear of ("ZQCGameShareUpdateNotification").
bool isGameShare(const ZQCMessageData& message);

// A message into a group or a room, the conversation's id as "groupId", on
// the chat's send command with the send responder; the answer comes to
// `screen`'s handleMessage(). False when nothing went out.
template <class Screen>
bool sendIntoGroup(Screen& screen, const std::shared_ptr<ZQCIMChatInfo>& chatInfo, int32_t mediaKind,
                   const base::Value& message, const std::shared_ptr<base::Dictionary>& extraInfo) {
    if (!chatInfo || !chatInfo->chatObjId)
        return false;
    const ZQCIMChatSendTarget target{chatInfo->chatType, *chatInfo->chatObjId, "", ""};
    auto input = inputFor(target, mediaKind, message, extraInfo);
    return input && ZQCMessageCenter::sharedInstance()->sendMessage(
                        ZQCIMChatMsgUtility::getSendMessageCmdType(chatInfo->chatType),
                        ZQCIMGroupSendMsgModel::kModelID, base::Value(input), std::weak_ptr<Screen>(base::weakFrom(screen)));
}

} // namespace ZQCIMChatSendInput
