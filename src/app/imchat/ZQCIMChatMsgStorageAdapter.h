#pragma once

#include "app/imchat/ZQCIMChatMsgBaseStorage.h"

#include <cstdint>
#include <memory>
#include <vector>

class ZQCIMChatInfo;

// Picks the storage of a chat's type and hands it the chat's object id. For
// an invalid identity or a type without storage (the random chat room),
// reads answer at once with nothing (an unread count with 0) and writes do
// nothing. Main thread only.
class ZQCIMChatMsgStorageAdapter {
public:
    using Delegate = ZQCIMChatMsgBaseStorage::Delegate;
    using UserInfo = ZQCIMChatMsgBaseStorage::UserInfo;
    using Id = ZQCIMChatMsgBaseStorage::Id;
    using Item = ZQCIMChatMsgBaseStorage::Item;
    using ChatInfo = std::shared_ptr<ZQCIMChatInfo>;

    static constexpr int32_t kPageLimit = 20;

    ZQCIMChatMsgStorageAdapter();

    const std::vector<std::shared_ptr<ZQCIMChatMsgBaseStorage>>& chatMsgStorages() const { return chatMsgStorages_; }
    std::shared_ptr<ZQCIMChatMsgBaseStorage> getChatMsgStorageWithType(int32_t type) const;
    std::shared_ptr<ZQCIMChatMsgBaseStorage> getChatMsgStorage(const ChatInfo& chatInfo) const;

    // The newest page.
    void getChatMsgs(const ChatInfo& chatInfo, Delegate delegate, UserInfo userInfo);
    // A missing or empty record id reads the newest page.
    void getChatMsgs(const ChatInfo& chatInfo, const Id& recordId, int32_t limit, Delegate delegate, UserInfo userInfo);
    void getChatMsgs(const ChatInfo& chatInfo, int32_t msgType, Delegate delegate, UserInfo userInfo);
    void deleteChatMsg(const ChatInfo& chatInfo, const Id& recordId);
    void hideChatObjInInfoList(const ChatInfo& chatInfo);
    void saveMsg(const ChatInfo& chatInfo, const Item& item);
    void saveMsgWithDic(const ChatInfo& chatInfo, const UserInfo& row);
    void saveToInfoList(const ChatInfo& chatInfo, const Item& item);
    void getUnreadCount(const ChatInfo& chatInfo, Delegate delegate, UserInfo userInfo);
    void resetUnreadCount(const ChatInfo& chatInfo);
    void getPrivateUserMsgGroupId(const ChatInfo& chatInfo, Delegate delegate, UserInfo userInfo);
    void getChatObjInInfoList(const ChatInfo& chatInfo, Delegate delegate, UserInfo userInfo);

private:
    // The chat's storage, or the base one (which keeps nothing).
    ZQCIMChatMsgBaseStorage& storageOf(const ChatInfo& chatInfo) const;
    static Id objIdOf(const ChatInfo& chatInfo);

    std::vector<std::shared_ptr<ZQCIMChatMsgBaseStorage>> chatMsgStorages_;
    std::shared_ptr<ZQCIMChatMsgBaseStorage> noStorage_ = std::make_shared<ZQCIMChatMsgBaseStorage>();
};
