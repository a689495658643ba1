/*
 * Turns an outgoing chat message into the dictionary its send command takes. inputFor() first
 * gathers type, content, duration and record id, from the description dictionary for a voice
 * message and from the message item for the other kinds. It then adds the target's ids, with the
 * recipient fields only for chats that have a single peer. Input that does not fit its kind yields
 * null, which sendIntoGroup() reports as nothing sent.
 */
#include "app/chat/ZQCIMChatSendInput.h"

#include "app/items/ZQCIMMsgItem.h"
#include "app/request/ZQCMessageData.h"

#include "platform/base/Json.h"

namespace {

bool sendInputIsForumAccount(int32_t chatType) {
    return chatType == 4 || chatType == 5;
}

// Goes through description(), so the value need not be a string. A missing dictionary, key or
// value gives an empty string.
std::string sendInputText(const std::shared_ptr<base::Dictionary>& info, std::string_view key) {
    if (!info)
        return {};
    const base::Value* value = info->find(key);
    return value && value->hasValue() ? value->description() : std::string();
}

// Null for voice and shares as well: inputFor() sets "3" for voice itself and takes a share's type
// from the item.
const char* sendInputMsgType(int32_t kind) {
    switch (kind) {
    case ZQCIMMsgItem::kMediaText:
        return "1";
    case ZQCIMMsgItem::kMediaPicture:
        return "2";
    case ZQCIMMsgItem::kMediaBigEmoticon:
        return "4";
    default:
        return nullptr;
    }
}

} // namespace

namespace ZQCIMChatSendInput {

bool acceptsShare(int32_t chatType) {
    // A room's messages are text, pictures, voice and emoticons only.
    return !sendInputIsForumAccount(chatType) && chatType != ZQCIMChatInfo::kChatRoom;
}

// A message without a request dictionary or "content" counts as no share. The addresses are
// matched anywhere in the content, so surrounding text or JSON does not matter.
bool isGameShare(const ZQCMessageData& message) {
    const auto* request = message.reqParm.dictionaryView();
    const std::string content = request ? request->lookup("content").stringOr() : std::string();
    return content.find("game:detail:ZQCGameID=") != std::string::npos ||
           content.find("share=9105&fr=share") != std::string::npos;
}

std::shared_ptr<base::Dictionary> inputFor(const ZQCIMChatSendTarget& target, int32_t mediaKind,
                                           const base::Value& message,
                                           const std::shared_ptr<base::Dictionary>& extraInfo) {
    std::string msgType;
    std::string content;
    std::string duration;
    std::string recordId;
    if (mediaKind == ZQCIMMsgItem::kMediaVoice) {
        auto voice = message.dictionary();
        // Both keys must be present, but their values may be empty; sendInputText() then writes an
        // empty string.
        if (!voice || !extraInfo || !extraInfo->contains("recordId") || !extraInfo->contains("during"))
            return nullptr;
        // The content is a JSON array holding the one voice dictionary, not the bare dictionary.
        // The length arrives as "during" and leaves as "duration".
        auto written = base::Json::write(base::Value(base::Array::create({base::Value(voice)})));
        if (!written)
            return nullptr;
        msgType = "3";
        content = std::move(*written);
        duration = sendInputText(extraInfo, "during");
        recordId = sendInputText(extraInfo, "recordId");
    } else {
        auto item = message.objectAs<ZQCIMMsgItem>();
        // Shares are refused by chat kind before anything is built, so a share to chat type 5
        // gives null while a text to it goes through.
        const bool share = mediaKind == ZQCIMMsgItem::kMediaShare;
        if (!item || (share && !acceptsShare(target.chatType)))
            return nullptr;
        if (share)
            msgType = item->msgType.value_or("");
        else if (const char* type = sendInputMsgType(mediaKind))
            msgType = type;
        else
            return nullptr;
        content = item->sendText.value_or("");
        // The extra info wins over the item as soon as it has the key, even when the value there
        // is empty.
        duration = extraInfo && extraInfo->contains("duration") ? sendInputText(extraInfo, "duration")
                                                                : item->duration.value_or("");
        recordId = item->recordId.value_or("");
    }
    auto input = base::Dictionary::create();
    input->set("groupId", target.groupId);
    // Types 2, 4 and 5 address one account. Other types leave out "toUid" and "toUserType"
    // altogether, so the empty strings from sendIntoGroup() are not sent for a group.
    const bool toPeer = target.chatType == 2 || sendInputIsForumAccount(target.chatType);
    if (toPeer)
        input->set("toUid", target.toUid);
    input->set("msgType", msgType);
    input->set("content", content);
    input->set("duration", duration);
    input->set("recordId", recordId);
    // Forum accounts get the fixed type "1" whatever the target says: chat type 4 with toUserType
    // "0" still sends "1". Only type 2 passes the target's own value on.
    if (toPeer)
        input->set("toUserType", sendInputIsForumAccount(target.chatType) ? std::string("1") : target.toUserType);
    return input;
}

} // namespace ZQCIMChatSendInput
