/*
 * Folds a sorted pull into the lists the chat screens show. A pull arrives newest first and its
 * chats are merged one after another, while only the current chat decides the returned flag. The
 * lists are filled in ascending record id order, and the source's ids map remembers listed
 * messages so that a second copy can replace the first. Read positions are applied last, so they
 * also reach messages merged in the same call. A chat without a list is passed over, so
 * getChatMessages must have created the list before a merge can fill it.
 */
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatMsgSupport.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/items/ZQCIMMsgItem.h"

#include "platform/base/StringNumbers.h"

#include <algorithm>

// The main-thread merge of sorted pulls into the shown lists, and the peers'
// read positions.

namespace imchat = ZQCIMChatMsgSupport;

namespace {

// A row's time label depends on the row before it, and the first row is compared with nothing. The
// index must lie inside the list.
void mergeLabelAt(ZQCIMMsgList& list, size_t index) {
    ZQCIMChatMsgUtility::canDisplayTimeLabel(list[index], index > 0 ? list[index - 1] : nullptr);
}

// The key is the message id and the value the group id. A message lacking either is not recorded,
// and a repeated message id overwrites its earlier entry.
void mergeNoteId(ZQCIMChatMsgDataSource& source, const ZQCIMMsgItem& item) {
    if (imchat::hasText(item.groupId) && imchat::hasText(item.msgId))
        source.ids[*item.msgId] = *item.groupId;
}

} // namespace

// An empty list takes the batch whole; a filled one takes it message by message, removing the
// older copy before the new one goes in. False is also the answer for a chat that has no source or
// no list.
bool ZQCIMGroupMsgModel::mergeNewNotifyChatMessagesItem(const ZQCIMMsgList& items,
                                                        const std::optional<std::string>& objId, int32_t type) {
    auto* source = getDataSource(ZQCIMChatInfo::chatInfo(objId, type));
    if (!source)
        return false;
    auto listed = source->messages.find(*objId);
    if (listed == source->messages.end() || !listed->second)
        return false;
    ZQCIMMsgList& list = *listed->second;

    if (list.empty()) {
        // Items come newest first but the shown list runs oldest first, so record ids 30, 20, 10
        // become 10, 20, 30. Equal ids keep their incoming order.
        list = items;
        std::stable_sort(list.begin(), list.end(), [](const auto& left, const auto& right) {
            return imchat::idValue(left->recordId) < imchat::idValue(right->recordId);
        });
        // Labels depend on the neighbour above, so they are set only once the order is final.
        for (size_t index = 0; index < list.size(); ++index) {
            mergeNoteId(*source, *list[index]);
            mergeLabelAt(list, index);
        }
        return true;
    }
    if (items.empty())
        return false;

    const auto myUserId = ZQCIMChatMsgUtility::safeGetMyUserIdInAsync();
    bool changed = false;
    for (const auto& item : items) {
        const bool own = imchat::hasText(item->userId) && item->userId == myUserId;
        // An own message created here is registered under its record id until the server's copy
        // comes. With "1700" in ids, an own copy with message id "9001" and record id "1700" fails
        // the first test and passes the second. Record ids of other users' messages are not looked
        // up.
        const bool known = (item->msgId && source->ids.contains(*item->msgId)) ||
                           (own && imchat::hasText(item->recordId) && source->ids.contains(*item->recordId));
        if (known) {
            // The older copy: the same server id, or the own copy being sent.
            for (size_t index = list.size(); index-- > 0;) {
                const auto& older = list[index];
                const bool sameId = imchat::hasText(item->msgId) && older->msgId == item->msgId;
                if (!sameId && !ZQCIMChatMsgUtility::isEqualMySendItem(item, older))
                    continue;
                // The replacement will not stay in its row if its id passes the following one:
                // with rows 10, 20, 30, giving the first row the id 25 moves it below 20.
                const bool movesPastNext = index + 1 < list.size() &&
                                           imchat::idValue(item->recordId) > imchat::idValue(list[index + 1]->recordId);
                if (movesPastNext || older->sendingStatus != item->sendingStatus ||
                    base::longLongValue(older->msgType.value_or("")) == 2)
                    changed = true;
                // This has to precede the erase from the list, because older is a reference into
                // that list. Dropping the old id also stops a replaced local id from matching
                // again.
                if (older->msgId)
                    source->ids.erase(*older->msgId);
                list.erase(list.begin() + static_cast<ptrdiff_t>(index));
                break;
            }
        }
        ZQCIMChatMsgUtility::insertMsgItemOrderAsc(item, &list);
        mergeNoteId(*source, *item);
        // The search compares pointers and starts at the back, where new messages usually land. In
        // a list of five with the item at index 3, rend minus placed is 4, and subtracting one
        // gives 3.
        auto placed = std::find(list.rbegin(), list.rend(), item);
        if (placed != list.rend())
            mergeLabelAt(list, static_cast<size_t>(list.rend() - placed) - 1);
    }
    return changed;
}

bool ZQCIMGroupMsgModel::mergeNewNotifyChatMessages(const ZQCIMPullResult& result,
                                                    const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                                                    ZQCIMMsgList& interestSysEvent) {
    bool changed = false;
    for (const auto& [key, items] : result.chats) {
        const std::string objId = parseObjIdFromChatInfoKey(key);
        const int32_t type = parseTypeFromChatInfoKey(key);
        // Merging comes before the test for the current chat, so other chats that have a list
        // receive their messages too.
        const bool merged = mergeNewNotifyChatMessagesItem(items, objId, type);
        if (!chatInfo || !chatInfo->isEqualTo(objId, type))
            continue;
        changed = merged;
        if (type == ZQCIMChatInfo::kChatRoom && !items.empty())
            setInterestSysEvent(interestSysEvent, items);
    }
    // Kept in a variable of its own, since calling it to the right of || would skip the read
    // positions whenever changed is already true.
    const bool read = handleMsgsRead(result.msgRead, chatInfo);
    return changed || read;
}

// The peer's entry is looked up by the chat's object id, so the positions of other peers in the
// map are left unused by this call.
bool ZQCIMGroupMsgModel::handleMsgsRead(const std::map<std::string, std::string>& msgRead,
                                        const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    auto* source = getDataSource(chatInfo);
    if (!source || msgRead.empty())
        return false;
    auto read = msgRead.find(*chatInfo->chatObjId);
    if (read == msgRead.end() || read->second.empty())
        return false;
    auto listed = source->messages.find(*chatInfo->chatObjId);
    if (listed == source->messages.end() || !listed->second)
        return false;
    const int64_t lastRead = base::longLongValue(read->second);
    bool changed = false;
    for (const auto& item : *listed->second) {
        // The position is inclusive: with a last read id of 500, messages 480 and 500 are updated
        // and 510 is skipped.
        if (imchat::idValue(item->msgId) > lastRead)
            continue;
        item->lastReadMsgId = read->second;
        // The call stands left of || so that it still runs for the remaining messages after one
        // has changed.
        changed = ZQCIMChatMsgUtility::changeMsgSendingStatusRead(item) || changed;
    }
    return changed;
}

// Messages keep the order they came in, and the chat gets its entry in the result even when no
// message remains.
std::optional<ZQCIMPullResult>
ZQCIMGroupMsgModel::formatMergeDictionary(const ZQCIMMsgList& items, const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    if (!ZQCIMChatInfo::isValidChatInfo(chatInfo))
        return std::nullopt;
    ZQCIMMsgList shown;
    for (const auto& item : items) {
        // The layout runs first so that the content test below judges what it leaves behind.
        ZQCIMChatMsgUtility::setItemData(item, ZQCIMChatMsgUtility::kFromServer, chatInfo->chatType, false);
        if (item && imchat::hasText(item->content))
            shown.push_back(item);
    }
    ZQCIMPullResult result;
    result.chats[encodeChatInfoKey(chatInfo->chatObjId, chatInfo->chatType)] = std::move(shown);
    return result;
}

// Counts what the pull holds for the chat, including copies that replace a row already shown.
size_t ZQCIMGroupMsgModel::getNewMsgsCountInChatMessages(const ZQCIMPullResult& result,
                                                         const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    if (!chatInfo)
        return 0;
    auto found = result.chats.find(encodeChatInfoKey(chatInfo->chatObjId, chatInfo->chatType));
    return found == result.chats.end() ? 0 : found->second.size();
}

// Appends without clearing, so events collected by earlier calls stay in the caller's list.
void ZQCIMGroupMsgModel::setInterestSysEvent(ZQCIMMsgList& interestSysEvent, const ZQCIMMsgList& items) {
    for (const auto& item : items) {
        if (item && imchat::hasText(item->content) && base::longLongValue(item->msgType.value_or("")) == 11 &&
            item->interestEventItem && item->interestEventItem->isInterestEvent)
            interestSysEvent.push_back(item);
    }
}
