/*
 * Turns requests about official-forum chats into calls on the shared IM store. Reads that need an
 * id check it first: a refused read is answered on the spot, an accepted one hands its delegate
 * and user info to the store. Writes pass an empty delegate and no user info, so no outcome is
 * reported. Saving a message makes only the message call; the conversation row is written by
 * saveToInfoList.
 */
#include "app/imchat/ZQCIMChatMsgForumUserStorage.h"

#include "app/imstore/ZQCIMDBParser.h"
#include "app/imstore/ZQCIMService.h"

void ZQCIMChatMsgForumUserStorage::getChatMsgs(const Id& chatObjId, const Id& recordId, int32_t limit,
                                               Delegate delegate, UserInfo userInfo) {
    // The && stops at the first missing id, so two missing ids still give one answer. Both checks
    // must run before the moves, because a refusal needs the delegate.
    if (readable(chatObjId, delegate, userInfo) && readable(recordId, delegate, userInfo))
        store().getMsgInForumUser(chatObjId, recordId, limit, std::move(delegate), std::move(userInfo));
}

void ZQCIMChatMsgForumUserStorage::getChatMsgs(const Id& chatObjId, int32_t msgType, Delegate delegate,
                                               UserInfo userInfo) {
    if (readable(chatObjId, delegate, userInfo))
        store().getMsgInForumUser(chatObjId, msgType, std::move(delegate), std::move(userInfo));
}

void ZQCIMChatMsgForumUserStorage::deleteChatMsg(const Id& chatObjId, const Id& recordId) {
    if (present(chatObjId) && present(recordId))
        store().delMsgInForumUser(chatObjId, recordId, {}, nullptr);
}

void ZQCIMChatMsgForumUserStorage::hideChatObjInInfoList(const Id& chatObjId) {
    if (present(chatObjId))
        store().hideForumUserItemInForumUserList(chatObjId, {}, nullptr);
}

void ZQCIMChatMsgForumUserStorage::saveMsg(const Id& chatObjId, const Item& item) {
    if (!present(chatObjId) || !item)
        return;
    if (auto row = rowOf(ZQCIMDBParserFactory::ForumUserMsg, item))
        store().saveMsgToForumUser(chatObjId, row, {}, nullptr);
}

void ZQCIMChatMsgForumUserStorage::saveMsgWithDic(const Id& chatObjId, const UserInfo& row) {
    if (present(chatObjId) && row)
        store().saveMsgToForumUser(chatObjId, row, {}, nullptr);
}

void ZQCIMChatMsgForumUserStorage::saveToInfoList(const Id& chatObjId, const Item& item) {
    auto row = rowOf(ZQCIMDBParserFactory::ForumUserList, item);
    if (!row)
        return;
    // These columns must stay out of the row, so that values made from this message do not replace
    // the stored ones.
    for (const char* column : {"last_msgid", "ustatus", "gid"})
        row->remove(column);
    // Without an account the partner is unknown; the row is the chat's own.
    const auto* partner = row->lookup("uid").string();
    // With uid missing or empty and chatObjId "77", the row is saved with uid "77"; a uid the
    // parser filled in is kept.
    if ((!partner || partner->empty()) && chatObjId)
        row->set("uid", *chatObjId);
    store().saveInfoToForumUserList(row, {}, nullptr);
}

void ZQCIMChatMsgForumUserStorage::getUnreadCount(const Id& chatObjId, Delegate delegate, UserInfo userInfo) {
    // A missing id is answered with 0, so the listener gets a number here too.
    if (readable(chatObjId, delegate, userInfo, base::Value(0)))
        store().getUnreadForumUserMsgCountInForumUserList(chatObjId, std::move(delegate), std::move(userInfo));
}

void ZQCIMChatMsgForumUserStorage::resetUnreadCount(const Id& chatObjId) {
    if (present(chatObjId))
        store().resetUnreadCountInForumUserList(chatObjId, {}, nullptr);
}

void ZQCIMChatMsgForumUserStorage::getPrivateUserMsgGroupId(Delegate delegate, UserInfo userInfo) {
    store().getForumMsgGroupId(std::move(delegate), std::move(userInfo));
}

void ZQCIMChatMsgForumUserStorage::getChatObjInInfoList(const Id& chatObjId, Delegate delegate, UserInfo userInfo) {
    auto condition = base::Dictionary::create();
    // There is no refusal here: without an id the condition stays empty and the store is still
    // asked.
    if (chatObjId)
        condition->set("uid", *chatObjId);
    store().getForumUserItemInForumUserList(condition, std::move(delegate), std::move(userInfo));
}
