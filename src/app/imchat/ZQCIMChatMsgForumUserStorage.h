/*
 * Declares the storage that serves official-forum chats and, through a subclass, forum broadcasts.
 * It overrides every virtual method of the base, so calls do not reach the base's do-nothing
 * versions.
 */
#pragma once

#include "app/imchat/ZQCIMChatMsgBaseStorage.h"

// Official-forum accounts: the account's message table and its row of
// "zq_forumuser_list".
class ZQCIMChatMsgForumUserStorage : public ZQCIMChatMsgBaseStorage {
public:
    ZQCIMChatMsgForumUserStorage() : ZQCIMChatMsgBaseStorage(4) {}

    void getChatMsgs(const Id& chatObjId, const Id& recordId, int32_t limit, Delegate delegate,
                     UserInfo userInfo) override;
    void getChatMsgs(const Id& chatObjId, int32_t msgType, Delegate delegate, UserInfo userInfo) override;
    void deleteChatMsg(const Id& chatObjId, const Id& recordId) override;
    void hideChatObjInInfoList(const Id& chatObjId) override;
    // Makes only the message call; the conversation row needs saveToInfoList.
    void saveMsg(const Id& chatObjId, const Item& item) override;
    void saveMsgWithDic(const Id& chatObjId, const UserInfo& row) override;
    void saveToInfoList(const Id& chatObjId, const Item& item) override;
    void getUnreadCount(const Id& chatObjId, Delegate delegate, UserInfo userInfo) override;
    void resetUnreadCount(const Id& chatObjId) override;
    // The "gid" of the official-forum message group (the row of type 30).
    void getPrivateUserMsgGroupId(Delegate delegate, UserInfo userInfo) override;
    void getChatObjInInfoList(const Id& chatObjId, Delegate delegate, UserInfo userInfo) override;

protected:
    // For subclasses that use the same tables under another chat type, as the broadcast storage
    // does with 5. The type changes what chatMsgStorageType returns, not the store calls.
    explicit ZQCIMChatMsgForumUserStorage(int32_t type) : ZQCIMChatMsgBaseStorage(type) {}
};
