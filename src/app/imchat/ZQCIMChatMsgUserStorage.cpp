/*
 * Maps the storage operations of one-to-one chats onto the user message and user list calls of the
 * store. Most reads pass their ids through readable and most writes through present before the
 * store is reached. Reads hand over the delegate and user info, while writes pass an empty
 * delegate and null user info, so their outcome is not reported to the caller.
 */
#include "app/imchat/ZQCIMChatMsgUserStorage.h"

#include "app/imstore/ZQCIMDBParser.h"
#include "app/imstore/ZQCIMService.h"

void ZQCIMChatMsgUserStorage::getChatMsgs(const Id& chatObjId, const Id& recordId, int32_t limit, Delegate delegate,
                                          UserInfo userInfo) {
    // The && stops at the first id that fails, so a request is refused once at most. Both checks
    // use the delegate and user info and therefore have to run before these are moved.
    if (readable(chatObjId, delegate, userInfo) && readable(recordId, delegate, userInfo))
        store().getMsgInUserWithReadMsgLastID(chatObjId, recordId, limit, std::move(delegate), std::move(userInfo));
}

void ZQCIMChatMsgUserStorage::getChatMsgs(const Id& chatObjId, int32_t msgType, Delegate delegate, UserInfo userInfo) {
    if (readable(chatObjId, delegate, userInfo))
        store().getMsgInUser(chatObjId, msgType, std::move(delegate), std::move(userInfo));
}

void ZQCIMChatMsgUserStorage::deleteChatMsg(const Id& chatObjId, const Id& recordId) {
    if (present(chatObjId) && present(recordId))
        store().delMsgInUser(chatObjId, recordId, {}, nullptr);
}

void ZQCIMChatMsgUserStorage::hideChatObjInInfoList(const Id& chatObjId) {
    if (present(chatObjId))
        store().hideUserItemInUserList(chatObjId, {}, nullptr);
}

void ZQCIMChatMsgUserStorage::saveMsg(const Id& chatObjId, const Item& item) {
    if (!present(chatObjId) || !item)
        return;
    // The item is first turned into a database row; without a row nothing is saved.
    if (auto row = rowOf(ZQCIMDBParserFactory::UserMsg, item))
        store().saveMsgToUser(chatObjId, row, {}, nullptr);
}

void ZQCIMChatMsgUserStorage::saveMsgWithDic(const Id& chatObjId, const UserInfo& row) {
    if (present(chatObjId) && row)
        store().saveMsgToUser(chatObjId, row, {}, nullptr);
}

void ZQCIMChatMsgUserStorage::saveToInfoList(const Id& chatObjId, const Item& item) {
    auto row = rowOf(ZQCIMDBParserFactory::UserList, item);
    if (!row)
        return;
    // Taken out before the save, so the row handed to the store carries no value for these four
    // columns.
    for (const char* column : {"friend_type", "last_msgid", "ustatus", "gid"})
        row->remove(column);
    // Without an account the partner is unknown; the row is the chat's own.
    const auto* partner = row->lookup("uid").string();
    // A uid of "7" stays; a missing or empty one becomes the chat's id, for example "42".
    if ((!partner || partner->empty()) && chatObjId)
        row->set("uid", *chatObjId);
    store().saveInfoToUserList(row, {}, nullptr);
}

void ZQCIMChatMsgUserStorage::getUnreadCount(const Id& chatObjId, Delegate delegate, UserInfo userInfo) {
    // The extra argument gives readable a 0 to go with a refused count, where the other reads pass
    // none.
    if (readable(chatObjId, delegate, userInfo, base::Value(0)))
        store().getUnreadUserMsgCountInUserList(chatObjId, std::move(delegate), std::move(userInfo));
}

void ZQCIMChatMsgUserStorage::resetUnreadCount(const Id& chatObjId) {
    if (present(chatObjId))
        store().resetUnreadCountInUserList(chatObjId, {}, nullptr);
}

void ZQCIMChatMsgUserStorage::getPrivateUserMsgGroupId(Delegate delegate, UserInfo userInfo) {
    store().getPrivateUserMsgGroupId(std::move(delegate), std::move(userInfo));
}

void ZQCIMChatMsgUserStorage::getChatObjInInfoList(const Id& chatObjId, Delegate delegate, UserInfo userInfo) {
    auto condition = base::Dictionary::create();
    // The id becomes the uid condition. With a missing id the query still runs, with an empty
    // condition.
    if (chatObjId)
        condition->set("uid", *chatObjId);
    store().getUserItemInUserList(condition, std::move(delegate), std::move(userInfo));
}
