/*
 * Turns requests about group chats into calls on the shared IM store. Reads that need an id either
 * answer a missing one at once or hand the delegate to the store, and writes pass an empty
 * delegate, so no outcome is reported. Saving an item can make two calls, one for the message and
 * one for the group's list row, while saveMsgWithDic makes the first alone. The private message
 * group id is not overridden, so the base answers it with nothing.
 */
#include "app/imchat/ZQCIMChatMsgGroupStorage.h"

#include "app/imstore/ZQCIMDBParser.h"
#include "app/imstore/ZQCIMService.h"
#include "app/items/ZQCIMMsgItem.h"

void ZQCIMChatMsgGroupStorage::getChatMsgs(const Id& chatObjId, const Id& recordId, int32_t limit, Delegate delegate,
                                           UserInfo userInfo) {
    if (readable(chatObjId, delegate, userInfo) && readable(recordId, delegate, userInfo))
        store().getMsgInGroup(chatObjId, recordId, limit, std::move(delegate), std::move(userInfo));
}

void ZQCIMChatMsgGroupStorage::getChatMsgs(const Id& chatObjId, int32_t msgType, Delegate delegate, UserInfo userInfo) {
    if (readable(chatObjId, delegate, userInfo))
        store().getMsgInGroup(chatObjId, msgType, std::move(delegate), std::move(userInfo));
}

void ZQCIMChatMsgGroupStorage::deleteChatMsg(const Id& chatObjId, const Id& recordId) {
    if (present(chatObjId) && present(recordId))
        store().delMsgInGroup(chatObjId, recordId, {}, nullptr);
}

void ZQCIMChatMsgGroupStorage::hideChatObjInInfoList(const Id& chatObjId) {
    if (present(chatObjId))
        store().hideGroupInGroupList(chatObjId, {}, nullptr);
}

void ZQCIMChatMsgGroupStorage::saveMsg(const Id& chatObjId, const Item& item) {
    if (!present(chatObjId) || !item)
        return;
    // A missing row skips the message only; the list row below is built from the item itself.
    if (auto row = rowOf(ZQCIMDBParserFactory::GroupMsg, item))
        store().saveMsgToGroup(chatObjId, row, {}, nullptr);
    // An item without a record id does not become the group's last message.
    if (!present(item->recordId))
        return;
    // Content "hi" at time "1000" in group "7" gives gid "7", a null user_info, last_content "hi"
    // and last_content_time "1000". Content or time the item lacks is left out of the row, not
    // written as null.
    auto listRow = base::Dictionary::create({{"gid", *chatObjId}, {"user_info", base::Value::null()}});
    if (item->content)
        listRow->set("last_content", *item->content);
    if (item->createTime)
        listRow->set("last_content_time", *item->createTime);
    store().saveInfoToGroupList(listRow, {}, nullptr);
}

void ZQCIMChatMsgGroupStorage::saveMsgWithDic(const Id& chatObjId, const UserInfo& row) {
    if (present(chatObjId) && row)
        store().saveMsgToGroup(chatObjId, row, {}, nullptr);
}

void ZQCIMChatMsgGroupStorage::saveToInfoList(const Id& chatObjId, const Item& item) {
    auto row = rowOf(ZQCIMDBParserFactory::GroupList, item);
    if (!row)
        return;
    // Taken out so that values made from this message do not replace the stored ones.
    row->remove("last_msgid");
    row->remove("gstatus");
    // Only an absent gid is filled in; one the parser set wins over chatObjId.
    if (!row->contains("gid") && chatObjId)
        row->set("gid", *chatObjId);
    store().saveInfoToGroupList(row, {}, nullptr);
}

void ZQCIMChatMsgGroupStorage::getUnreadCount(const Id& chatObjId, Delegate delegate, UserInfo userInfo) {
    if (readable(chatObjId, delegate, userInfo, base::Value(0)))
        store().getUnreadMsgCountInGroup(chatObjId, std::move(delegate), std::move(userInfo));
}

void ZQCIMChatMsgGroupStorage::resetUnreadCount(const Id& chatObjId) {
    if (present(chatObjId))
        store().resetUnreadCountInGroupList(chatObjId, {}, nullptr);
}

void ZQCIMChatMsgGroupStorage::getChatObjInInfoList(const Id& chatObjId, Delegate delegate, UserInfo userInfo) {
    auto condition = base::Dictionary::create();
    if (chatObjId)
        condition->set("gid", *chatObjId);
    store().getGroupInGroupList(condition, std::move(delegate), std::move(userInfo));
}
