#pragma once

#include "app/imchat/ZQCIMChatMsgBaseStorage.h"

// Group chats: the group's message table and its row of "zq_group_list".
class ZQCIMChatMsgGroupStorage : public ZQCIMChatMsgBaseStorage {
public:
    ZQCIMChatMsgGroupStorage() : ZQCIMChatMsgBaseStorage(1) {}

    void getChatMsgs(const Id& chatObjId, const Id& recordId, int32_t limit, Delegate delegate,
                     UserInfo userInfo) override;
    void getChatMsgs(const Id& chatObjId, int32_t msgType, Delegate delegate, UserInfo userInfo) override;
    void deleteChatMsg(const Id& chatObjId, const Id& recordId) override;
    void hideChatObjInInfoList(const Id& chatObjId) override;
    // Also puts the message into the group's row, clearing its sender.
    void saveMsg(const Id& chatObjId, const Item& item) override;
    void saveMsgWithDic(const Id& chatObjId, const UserInfo& row) override;
    void saveToInfoList(const Id& chatObjId, const Item& item) override;
    void getUnreadCount(const Id& chatObjId, Delegate delegate, UserInfo userInfo) override;
    void resetUnreadCount(const Id& chatObjId) override;
    void getChatObjInInfoList(const Id& chatObjId, Delegate delegate, UserInfo userInfo) override;
};
