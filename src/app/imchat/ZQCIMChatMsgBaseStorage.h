#pragma once

#include "app/imstore/ZQCIMServiceDelegate.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCIMMsgItem;
class ZQCIMService;

// One chat type's messages and conversation row in the IM store. The base
// keeps nothing: its reads answer at once with nothing (an unread count with
// 0) and its writes do nothing, which is what a chat type without stored
// messages (the random chat room) gets. Main thread; the store answers there.
class ZQCIMChatMsgBaseStorage {
public:
    using Delegate = std::weak_ptr<ZQCIMServiceDelegate>;
    using UserInfo = std::shared_ptr<base::Dictionary>;
    using Id = std::optional<std::string>;
    using Item = std::shared_ptr<ZQCIMMsgItem>;

    // Chat types 1, 2, 4 and 5; nothing for any other.
    static std::shared_ptr<ZQCIMChatMsgBaseStorage> chatMsgStorageWithType(int32_t type);

    ZQCIMChatMsgBaseStorage() = default;
    virtual ~ZQCIMChatMsgBaseStorage() = default;
    ZQCIMChatMsgBaseStorage(const ZQCIMChatMsgBaseStorage&) = delete;
    ZQCIMChatMsgBaseStorage& operator=(const ZQCIMChatMsgBaseStorage&) = delete;

    int32_t chatMsgStorageType() const { return storageType_; }

    // Up to `limit` messages below the record id ("-1": the newest), newest
    // first, as items.
    virtual void getChatMsgs(const Id& chatObjId, const Id& recordId, int32_t limit, Delegate delegate,
                             UserInfo userInfo);
    // Every message of one kind, oldest first, as row dictionaries.
    virtual void getChatMsgs(const Id& chatObjId, int32_t msgType, Delegate delegate, UserInfo userInfo);
    virtual void deleteChatMsg(const Id& chatObjId, const Id& recordId);
    virtual void hideChatObjInInfoList(const Id& chatObjId);
    virtual void saveMsg(const Id& chatObjId, const Item& item);
    virtual void saveMsgWithDic(const Id& chatObjId, const UserInfo& row);
    // Rewrites the conversation row's last message from the item, leaving
    // its hidden flag, friend flag and last message id alone.
    virtual void saveToInfoList(const Id& chatObjId, const Item& item);
    virtual void getUnreadCount(const Id& chatObjId, Delegate delegate, UserInfo userInfo);
    virtual void resetUnreadCount(const Id& chatObjId);
    virtual void getPrivateUserMsgGroupId(Delegate delegate, UserInfo userInfo);
    virtual void getChatObjInInfoList(const Id& chatObjId, Delegate delegate, UserInfo userInfo);

    // Answers the delegate at once.
    static void answerNow(const Delegate& delegate, const UserInfo& userInfo, const base::Value& result = {});

protected:
    explicit ZQCIMChatMsgBaseStorage(int32_t type) : storageType_(type) {}

    static ZQCIMService& store();
    static bool present(const Id& id) { return id && !id->empty(); }
    // False, having answered nothing at once (or `refused`), when an id is
    // missing or empty.
    static bool readable(const Id& chatObjId, const Delegate& delegate, const UserInfo& userInfo,
                         const base::Value& refused = {});
    // The item's row form by the store's parser of `kind`.
    static std::shared_ptr<base::Dictionary> rowOf(int kind, const Item& item);

private:
    int32_t storageType_ = 0;
};
