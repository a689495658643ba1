/*
 * Sorts a pull's blocks into a result that holds, for watched chats, their messages and the peers'
 * read positions. The group type of a block selects the system, private or normal handler, which
 * filters the messages, settles their record and group ids and inserts them in ascending record id
 * order. A final pass lays the lists out and turns them newest first for the merge. The handlers
 * write to the message items themselves, so the blocks must not be in use elsewhere meanwhile.
 */
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatMsgSupport.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/items/ZQCIMGroupItem.h"
#include "app/items/ZQCIMMsgItem.h"

#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"

// The background sort of pulled blocks into the watched chats. It reads only
// the blocks and the copied chat infos it is given and builds a new result;
// the shown lists are left to the main-thread merge.

namespace imchat = ZQCIMChatMsgSupport;

namespace {

constexpr int64_t kSortReadReceiptType = 22;
constexpr int64_t kSortReadReceiptEvent = 22001;
constexpr int64_t kSortRemovedFromGroupEvent = 3;

int64_t sortMsgType(const ZQCIMMsgItem& item) {
    return base::longLongValue(item.msgType.value_or(""));
}

// Both ids must hold text, since two missing optionals would compare equal and make a message
// without a sender look like an own one.
bool sortIsOwn(const ZQCIMMsgItem& item, const std::optional<std::string>& myUserId) {
    return imchat::hasText(item.userId) && imchat::hasText(myUserId) && item.userId == myUserId;
}

// After the last element whose record id is not greater, so a message
// follows the equal ones already sorted.
void sortInsertAfterEqual(const std::shared_ptr<ZQCIMMsgItem>& item, ZQCIMMsgList& list) {
    const int64_t recordId = imchat::idValue(item->recordId);
    // Searching from the back is short when messages arrive roughly in order. For 10, 20, 20, 30
    // and a new 20, the scan stops at index 2 and inserts at index 3. Entries without a record id
    // are stepped over.
    for (size_t index = list.size(); index-- > 0;) {
        if (list[index]->recordId && imchat::idValue(list[index]->recordId) <= recordId) {
            list.insert(list.begin() + static_cast<ptrdiff_t>(index) + 1, item);
            return;
        }
    }
    // Reached when the list is empty or no entry has an id small enough, so the message becomes
    // the first.
    list.insert(list.begin(), item);
}

// Entries that are not message items are left out, so the handlers can dereference what they get.
// A block without a list gives no messages.
std::vector<std::shared_ptr<ZQCIMMsgItem>> sortMessagesOf(const ZQCIMGroupItem& block) {
    std::vector<std::shared_ptr<ZQCIMMsgItem>> messages;
    if (!block.msgList)
        return messages;
    for (const auto& value : *block.msgList) {
        if (auto item = value.objectAs<ZQCIMMsgItem>())
            messages.push_back(std::move(item));
    }
    return messages;
}

} // namespace

// Own messages keep their record id, which lets the merge pair them with the row created when
// sending. Messages from others, and those of type 11 whoever sent them, are ordered by message id
// instead.
std::optional<std::string> ZQCIMGroupMsgModel::getRecordIdInAsync(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                                  const std::optional<std::string>& myUserId) {
    if (!item)
        return std::nullopt;
    if (sortMsgType(*item) == 11)
        return item->msgId;
    return sortIsOwn(*item, myUserId) ? item->recordId : item->msgId;
}

// The peer is the other side of the conversation: for user 7, both a message from 7 to 9 and one
// from 9 to 7 give 9. Without a known own id the sender is taken as the peer.
std::string ZQCIMGroupMsgModel::getPrivateRealToUidInAsync(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                           const std::optional<std::string>& myUserId) {
    if (!item)
        return "";
    if (!sortIsOwn(*item, myUserId))
        return item->userId.value_or("");
    // A message to oneself has no peer.
    return item->toUid == myUserId ? "" : item->toUid.value_or("");
}

bool ZQCIMGroupMsgModel::isNeedBlockMsg(const std::shared_ptr<ZQCIMMsgItem>& item, int32_t chatMsgType) {
    // Only rooms and types above kChatOfficialBroadcast are filtered; for the other types even a
    // message without content passes here, so callers test content themselves.
    if (chatMsgType != ZQCIMChatInfo::kChatRoom && chatMsgType <= ZQCIMChatInfo::kChatOfficialBroadcast)
        return false;
    if (!item || !imchat::hasText(item->content))
        return true;
    const int64_t eventId = ZQCIMChatMsgUtility::getSysEventId(item);
    return eventId == 201 || eventId == 203 || eventId == 205;
}

void ZQCIMGroupMsgModel::handleAsyncNewNotifySysChatMessages(
    const ZQCIMGroupItem& block, const std::vector<std::shared_ptr<ZQCIMChatInfo>>& chatInfos, ZQCIMPullResult& result,
    const std::optional<std::string>& myUserId) {
    for (const auto& item : sortMessagesOf(block)) {
        if (sortMsgType(*item) != 11)
            continue;
        // The group a system message concerns is named inside its content, not by the block that
        // carries it.
        const auto content = ZQCIMChatMsgUtility::convertContent2Dic(item->content);
        const auto groupId = content ? imchat::textOf(content->lookup("groupId")) : std::nullopt;
        // The watch test has to stay first: content may be null, in which case groupId is missing
        // too, and the event test dereferences content.
        if (!ZQCIMChatInfo::isChatInfoInArray(groupId, ZQCIMChatInfo::kChatGroup, chatInfos) ||
            imchat::integerOf(content->lookup("eventId")) != kSortRemovedFromGroupEvent)
            continue;
        item->recordId = getRecordIdInAsync(item, myUserId);
        // The message is moved to the group's own chat, so it appears among that group's messages.
        item->groupId = groupId;
        sortInsertAfterEqual(item, getArray(groupId, ZQCIMChatInfo::kChatGroup, result));
    }
}

void ZQCIMGroupMsgModel::handleAsyncNewNotifyPrivateChatMessages(
    const ZQCIMGroupItem& block, const std::vector<std::shared_ptr<ZQCIMChatInfo>>& chatInfos, ZQCIMPullResult& result,
    const std::optional<std::string>& myUserId) {
    std::map<std::string, std::string> msgRead;
    for (const auto& item : sortMessagesOf(block)) {
        if (!imchat::hasText(item->content))
            continue;
        const std::string peer = getPrivateRealToUidInAsync(item, myUserId);
        // The peer's exact chat type is not known yet, so it is enough that the peer is watched
        // under one of the three private types.
        if (!ZQCIMChatInfo::isChatInfoInArray(peer, ZQCIMChatInfo::kChatPrivate, chatInfos) &&
            !ZQCIMChatInfo::isChatInfoInArray(peer, ZQCIMChatInfo::kChatOfficialAccount, chatInfos) &&
            !ZQCIMChatInfo::isChatInfoInArray(peer, ZQCIMChatInfo::kChatOfficialBroadcast, chatInfos))
            continue;
        if (sortMsgType(*item) == kSortReadReceiptType) {
            const base::Value parsed = base::Json::parse(*item->content);
            const auto* receipt = parsed.dictionaryView();
            // A receipt needs both the type and the event id. A message of type 22 with another
            // event goes on below as an ordinary message.
            if (receipt && imchat::integerOf(receipt->lookup("eventId")) == kSortReadReceiptEvent) {
                // The highest position per peer wins whatever the order: receipts for 480, 510 and
                // 500 leave 510. Indexing creates an empty entry, which is removed again if the
                // receipt brought no usable id.
                auto& known = msgRead[peer];
                if (imchat::idValue(item->lastReadMsgId) > imchat::idValue(known))
                    known = *item->lastReadMsgId;
                if (known.empty())
                    msgRead.erase(peer);
                // A receipt only moves the read position and never becomes a row.
                continue;
            }
        }
        // Depending on who sent the message, the peer's details are in userInfo or toUserInfo, so
        // the one whose id matches is used. Without a user type the chat type cannot be told and
        // the message is skipped.
        std::shared_ptr<ZQCIMMsgUserItem> user;
        if (item->userInfo && item->userInfo->userId == peer)
            user = item->userInfo;
        else if (item->toUserInfo && item->toUserInfo->userId == peer)
            user = item->toUserInfo;
        if (!user || !imchat::hasText(user->userType))
            continue;
        const int32_t chatType = chatTypeOfPeerUserType(*user->userType);
        item->recordId = getRecordIdInAsync(item, myUserId);
        // The group id comes from the block, while the list is chosen by peer and chat type, so in
        // private chats the two ids can differ.
        item->groupId = block.groupId;
        sortInsertAfterEqual(item, getArray(peer, chatType, result));
    }
    // One private block comes per pull; a later one's receipts replace these.
    if (!msgRead.empty())
        result.msgRead = std::move(msgRead);
}

void ZQCIMGroupMsgModel::handleAsyncNewNotifyNormalChatMessages(
    const ZQCIMGroupItem& block, const std::vector<std::shared_ptr<ZQCIMChatInfo>>& chatInfos, ZQCIMPullResult& result,
    int32_t chatObjMsgType, const std::optional<std::string>& myUserId) {
    // All messages of a normal block belong to one chat, so a single test can dismiss the whole
    // block.
    if (!ZQCIMChatInfo::isChatInfoInArray(block.groupId, chatObjMsgType, chatInfos))
        return;
    for (const auto& item : sortMessagesOf(block)) {
        if (!imchat::hasText(item->content) || isNeedBlockMsg(item, chatObjMsgType))
            continue;
        item->recordId = getRecordIdInAsync(item, myUserId);
        item->groupId = block.groupId;
        sortInsertAfterEqual(item, getArray(block.groupId, chatObjMsgType, result));
    }
}

ZQCIMPullResult
ZQCIMGroupMsgModel::handleAsyncNewNotifyChatMessages(const base::Array& blocks,
                                                     const std::vector<std::shared_ptr<ZQCIMChatInfo>>& chatInfos) {
    ZQCIMPullResult result;
    // Read once and handed to the handlers, so that the whole pull is judged against the same
    // user.
    const auto myUserId = ZQCIMChatMsgUtility::safeGetMyUserIdInAsync();
    for (const auto& value : blocks) {
        const auto block = value.objectAs<ZQCIMGroupItem>();
        if (!block || !imchat::hasText(block->groupType))
            continue;
        const std::string& groupType = *block->groupType;
        // Groups are the fallback: "7" is a room, and a group type not named here is treated as a
        // group. A block whose group type is missing or empty was skipped above.
        if (groupType == "1")
            handleAsyncNewNotifySysChatMessages(*block, chatInfos, result, myUserId);
        else if (groupType == "6" || groupType == "30")
            handleAsyncNewNotifyPrivateChatMessages(*block, chatInfos, result, myUserId);
        else
            handleAsyncNewNotifyNormalChatMessages(
                *block, chatInfos, result, groupType == "7" ? ZQCIMChatInfo::kChatRoom : ZQCIMChatInfo::kChatGroup,
                myUserId);
    }
    // Laid out newest first; what loses its content on the way is dropped.
    for (auto& [key, list] : result.chats) {
        const int32_t chatType = parseTypeFromChatInfoKey(key);
        ZQCIMMsgList shown;
        shown.reserve(list.size());
        // The handlers left the list ascending, so walking it backwards turns 10, 20, 30 into 30,
        // 20, 10.
        for (auto item = list.rbegin(); item != list.rend(); ++item) {
            ZQCIMChatMsgUtility::setItemDataInAsync(*item, ZQCIMChatMsgUtility::kFromServer, chatType, false);
            if (imchat::hasText((*item)->content))
                shown.push_back(*item);
        }
        // Only the value is replaced, so the loop over the map stays valid. A chat whose messages
        // were all dropped keeps its key with an empty list.
        list = std::move(shown);
    }
    return result;
}
