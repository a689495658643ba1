/*
 * Reads message content, decides whether a message is the user's own, keeps lists ordered by
 * record id, and builds or replaces short texts. Content is parsed anew on each call by the two
 * converters, which the other methods here use when they need its structure. The own user id comes
 * from the account settings through a hop to the main thread, so methods that check the sender may
 * wait for that thread. Results are returned or written into the item or list passed in; nothing
 * is cached.
 */
#include "app/account/ZQCAccountSettings.h"
#include "app/imchat/ZQCIMChatMsgSupport.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/imchat/ZQCIMMainHop.h"
#include "app/items/ZQCIMMsgItem.h"

#include "platform/base/Json.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"

#include <algorithm>

// The small rules of ZQCIMChatMsgUtility: content readings, own messages,
// the time label, ordering, system events, abstracts and the read state.

namespace imchat = ZQCIMChatMsgSupport;

namespace {

constexpr int64_t kRuleTimeLabelGap = 180;

} // namespace

// Takes a dictionary or a list that starts with one: {"a":1} and [{"a":1},2] both give {"a":1}.
// Missing content or an empty list gives null.
std::shared_ptr<base::Dictionary> ZQCIMChatMsgUtility::convertContent2Dic(const std::optional<std::string>& content) {
    if (!content)
        return nullptr;
    const base::Value parsed = base::Json::parse(*content);
    if (auto dictionary = parsed.dictionary())
        return dictionary;
    if (const auto* array = parsed.arrayView(); array && !array->empty())
        return (*array)[0].dictionary();
    return nullptr;
}

std::shared_ptr<base::Array> ZQCIMChatMsgUtility::convertContent2Arr(const std::optional<std::string>& content) {
    if (!content)
        return nullptr;
    const base::Value parsed = base::Json::parse(*content);
    return parsed.array();
}

std::optional<std::string> ZQCIMChatMsgUtility::safeGetMyUserIdInAsync() {
    std::optional<std::string> userId;
    // The block writes to a local by reference, so it must have finished when runSync returns.
    ZQCIMMainHop::runSync([&] { userId = ZQCAccountSettings::sharedSettings()->getUserUID(); });
    return userId;
}

bool ZQCIMChatMsgUtility::isMySend(const std::shared_ptr<ZQCIMMsgItem>& item,
                                   const std::optional<std::string>& recordId) {
    // These tests come before the user id lookup, which costs a hop to the main thread.
    if (!item || !imchat::hasText(recordId) || item->recordId != recordId)
        return false;
    const auto userId = safeGetMyUserIdInAsync();
    // Two missing ids would compare equal, so the sender must have text first.
    return imchat::hasText(item->userId) && item->userId == userId;
}

bool ZQCIMChatMsgUtility::isEqualMySendItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                            const std::shared_ptr<ZQCIMMsgItem>& other) {
    // Both items must carry the same record id and both must be sent by this user; the second call
    // adds the check on the other item's sender.
    return item && other && isMySend(item, other->recordId) && isMySend(other, item->recordId);
}

bool ZQCIMChatMsgUtility::isValidMySendItem(const std::shared_ptr<ZQCIMMsgItem>& item) {
    return item && imchat::hasText(item->recordId) && imchat::hasText(item->msgId) && isMySend(item, item->recordId);
}

void ZQCIMChatMsgUtility::canDisplayTimeLabel(const std::shared_ptr<ZQCIMMsgItem>& item,
                                              const std::shared_ptr<ZQCIMMsgItem>& aheadItem) {
    if (!item)
        return;
    if (!aheadItem) {
        item->canDisplayTime = true;
        return;
    }
    const double gap =
        base::doubleValue(item->createTime.value_or("")) - base::doubleValue(aheadItem->createTime.value_or(""));
    // The cast drops the fraction: times 1000 and 1180 give 180 and show the label, while 1179.9
    // gives 179 and does not. An item older than the one ahead has a negative gap and no label.
    item->canDisplayTime = static_cast<int32_t>(gap) >= kRuleTimeLabelGap;
}

int32_t ZQCIMChatMsgUtility::getSendMessageCmdType(int32_t chatType) {
    return chatType == 2 || chatType == 4 || chatType == 5 ? kPrivateSendCommand : kGroupSendCommand;
}

void ZQCIMChatMsgUtility::changeMsgItemRecorId(const std::shared_ptr<ZQCIMMsgItem>& item) {
    if (!item)
        return;
    const auto userId = safeGetMyUserIdInAsync();
    // An own message keeps its record id. For one from somebody else, or without a sender, the
    // message id takes its place, even when that is missing.
    if (!(imchat::hasText(item->userId) && item->userId == userId))
        item->recordId = item->msgId;
}

namespace {

// Elements without a record id never count as smaller.
bool ruleRecordIdBelow(const std::shared_ptr<ZQCIMMsgItem>& element, int64_t recordId) {
    return element && element->recordId && imchat::idValue(element->recordId) < recordId;
}

} // namespace

void ZQCIMChatMsgUtility::insertMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item, ZQCIMMsgList* list, bool ascending) {
    if (ascending)
        insertMsgItemOrderAsc(item, list);
    else
        insertMsgItemOrderDesc(item, list);
}

void ZQCIMChatMsgUtility::insertMsgItemOrderAsc(const std::shared_ptr<ZQCIMMsgItem>& item, ZQCIMMsgList* list) {
    if (!item || !list || !item->recordId)
        return;
    const int64_t recordId = imchat::idValue(item->recordId);
    // Needs a list already in ascending order. The search runs from the end and inserts after the
    // last smaller id: in 10, 20, 30 a new 25 goes after 20, and a new 20 goes before the existing
    // one. Equal ids are added, not replaced.
    for (size_t index = list->size(); index-- > 0;) {
        if (ruleRecordIdBelow((*list)[index], recordId)) {
            list->insert(list->begin() + static_cast<ptrdiff_t>(index) + 1, item);
            return;
        }
    }
    list->insert(list->begin(), item);
}

void ZQCIMChatMsgUtility::insertMsgItemOrderDesc(const std::shared_ptr<ZQCIMMsgItem>& item, ZQCIMMsgList* list) {
    if (!item || !list || !item->recordId)
        return;
    const int64_t recordId = imchat::idValue(item->recordId);
    // In 30, 20, 10 a new 20 goes between 20 and 10, after its equal. Without a smaller id find_if
    // gives the end, so the item goes last.
    auto found = std::find_if(list->begin(), list->end(),
                              [&](const auto& element) { return ruleRecordIdBelow(element, recordId); });
    list->insert(found, item);
}

bool ZQCIMChatMsgUtility::isSysEvtMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item) {
    return item && imchat::hasText(item->msgType) && base::longLongValue(*item->msgType) == 11;
}

int64_t ZQCIMChatMsgUtility::getSysEventId(const std::shared_ptr<ZQCIMMsgItem>& item) {
    // The result -1 covers a message that is no system event, unreadable content and a missing
    // eventId alike.
    if (!isSysEvtMsgItem(item))
        return -1;
    const auto content = convertContent2Dic(item->content);
    const auto eventId = content ? imchat::integerOf(content->lookup("eventId")) : std::nullopt;
    return eventId.value_or(-1);
}

std::string ZQCIMChatMsgUtility::mixTextLinkAndExpression(const base::Array* elements) {
    std::string text;
    if (!elements)
        return text;
    for (const auto& element : *elements) {
        const auto* dictionary = element.dictionaryView();
        if (!dictionary)
            continue;
        // A text "hi " followed by an element of type 2 with c "smile" gives "hi #(smile)".
        // Elements of types other than 0, 1 and 2 add nothing.
        const auto type = imchat::integerOf(dictionary->lookup("type"));
        if (!type)
            continue;
        if (*type == 0)
            text += imchat::textOf(dictionary->lookup("text")).value_or("");
        else if (*type == 1)
            text += imchat::textOf(dictionary->lookup("link")).value_or("");
        else if (*type == 2)
            text += "#(" + imchat::textOf(dictionary->lookup("c")).value_or("") + ")";
    }
    return text;
}

std::shared_ptr<base::Array> ZQCIMChatMsgUtility::getAbstractInNormalGroup(const base::Value& firstElement,
                                                                           const base::Array* elements,
                                                                           std::string_view preText,
                                                                           int64_t contentMsgType) {
    const std::string prefix(preText);
    const auto* first = firstElement.dictionaryView();
    auto firstText = [&](std::string_view key) {
        return first ? imchat::textOf(first->lookup(key)) : std::nullopt;
    };
    std::optional<std::string> abstract;
    // The message type decides first; only types without a case look at the first element's own
    // type. Type 7 uses the title alone, without the prefix.
    switch (contentMsgType) {
    case 5:
        abstract = prefix + "[邀请]";
        break;
    case 23:
        abstract = prefix + "[聊天提示卡]";
        break;
    case 4:
        abstract = prefix + firstText("face_name").value_or("");
        break;
    case 7:
        abstract = firstText("title").value_or("");
        break;
    default: {
        const auto type = first ? imchat::integerOf(first->lookup("type")) : std::nullopt;
        if (!type)
            break;
        if (*type == 10)
            abstract = prefix + "[语音]";
        else if (*type == 3)
            abstract = prefix + "[图片]";
        else if (*type >= 0 && *type <= 2)
            abstract = prefix + mixTextLinkAndExpression(elements);
        break;
    }
    }
    // Null means that no abstract could be chosen, which differs from an empty one: type 4 without
    // face_name still gives the prefix. Prefix "A: " with one text element "hi" gives [{"text":"A:
    // hi"}].
    if (!abstract)
        return nullptr;
    return base::Array::create({base::Dictionary::create({{"text", *abstract}})});
}

std::shared_ptr<base::Array> ZQCIMChatMsgUtility::extraIMMsg(const std::optional<std::string>& text, int64_t subType,
                                                             const std::shared_ptr<base::Dictionary>& content) {
    // Text "hi", sub-type 2 and a content give "hi", "2" and the content, in the order
    // setItemDataExtra and extarIMMsgContentDict read by position. A missing value is skipped, not
    // padded, so those positions hold only when text is given.
    auto parts = base::Array::create();
    if (text)
        parts->add(*text);
    parts->add(base::format("%ld", static_cast<long>(subType)));
    if (content)
        parts->add(content);
    return parts;
}

std::shared_ptr<base::Dictionary>
ZQCIMChatMsgUtility::extarIMMsgContentDict(const std::shared_ptr<ZQCIMMsgItem>& item) {
    if (!item)
        return nullptr;
    const auto parts = convertContent2Arr(item->content);
    if (!parts || parts->count() < 3)
        return nullptr;
    return (*parts)[2].dictionary();
}

bool ZQCIMChatMsgUtility::changeMsgSendingStatusRead(const std::shared_ptr<ZQCIMMsgItem>& item) {
    // Only a delivered message of style 1 can turn read, so true reports a real change and a
    // repeated call gives false.
    if (!item || item->style != 1 || item->sendingStatus != ZQCIMMsgItem::kStatusDelivered || !item->lastReadMsgId ||
        !item->msgId)
        return false;
    // The last read id covers the ids up to and including it: with 50, message 48 becomes read and
    // 51 stays delivered.
    if (imchat::idValue(item->lastReadMsgId) < imchat::idValue(item->msgId))
        return false;
    item->sendingStatus = ZQCIMMsgItem::kStatusRead;
    return true;
}

bool ZQCIMChatMsgUtility::isCanConvertMsgConent2Tolerant(const std::shared_ptr<ZQCIMMsgItem>& item) {
    // System events may rightly have no text, as event 2 in setItemSystemData, so they are left
    // out.
    return item && !isSysEvtMsgItem(item) && !imchat::hasText(item->content);
}

void ZQCIMChatMsgUtility::convertMsgConent2Tolerant(const std::shared_ptr<ZQCIMMsgItem>& item) {
    if (!isCanConvertMsgConent2Tolerant(item))
        return;
    item->content = std::string(kTolerantContent);
    // The type changes together with the text, because the old type would not match the new
    // content.
    item->msgType = "1";
}
