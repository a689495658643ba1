/*
 * Turns calls that name a chat into calls on the per-type storage, with the chat's object id in
 * place of its identity. Forwarders go through storageOf, which validates the identity and
 * searches the storages the constructor built, and through objIdOf for the id. The list is filled
 * once and not changed here afterwards. A failed lookup ends at noStorage_, so forwarders need no
 * null test on the storage. Delegates and user info are moved on, and results come back through
 * the delegate, not as return values.
 */
#include "app/imchat/ZQCIMChatMsgStorageAdapter.h"

#include "app/imchat/ZQCIMChatInfo.h"

namespace {

const ZQCIMChatMsgStorageAdapter::Id kNewestPage = std::string("-1");

} // namespace

ZQCIMChatMsgStorageAdapter::ZQCIMChatMsgStorageAdapter() {
    // The storages are created up front, one per listed type. A type left out here has no match in
    // getChatMsgStorageWithType, so its calls land on noStorage_.
    for (int32_t type : {ZQCIMChatInfo::kChatGroup, ZQCIMChatInfo::kChatPrivate, ZQCIMChatInfo::kChatOfficialAccount,
                         ZQCIMChatInfo::kChatOfficialBroadcast})
        chatMsgStorages_.push_back(ZQCIMChatMsgBaseStorage::chatMsgStorageWithType(type));
}

std::shared_ptr<ZQCIMChatMsgBaseStorage> ZQCIMChatMsgStorageAdapter::getChatMsgStorageWithType(int32_t type) const {
    if (type == ZQCIMChatInfo::kChatNone)
        return nullptr;
    for (const auto& storage : chatMsgStorages_) {
        if (storage->chatMsgStorageType() == type)
            return storage;
    }
    return nullptr;
}

std::shared_ptr<ZQCIMChatMsgBaseStorage> ZQCIMChatMsgStorageAdapter::getChatMsgStorage(const ChatInfo& chatInfo) const {
    // Validity is tested before chatType is read, so the dereference happens only for an identity
    // that passed.
    return ZQCIMChatInfo::isValidChatInfo(chatInfo) ? getChatMsgStorageWithType(chatInfo->chatType) : nullptr;
}

// The local pointer ends with this call, but the reference stays valid: chatMsgStorages_ or
// noStorage_ keeps the object alive as long as the adapter lives.
ZQCIMChatMsgBaseStorage& ZQCIMChatMsgStorageAdapter::storageOf(const ChatInfo& chatInfo) const {
    auto storage = getChatMsgStorage(chatInfo);
    return storage ? *storage : *noStorage_;
}

ZQCIMChatMsgStorageAdapter::Id ZQCIMChatMsgStorageAdapter::objIdOf(const ChatInfo& chatInfo) {
    // Forwarders compute the id even when the storage lookup failed, so a null identity has to
    // give an empty Id here instead of being dereferenced.
    return chatInfo ? chatInfo->chatObjId : Id();
}

void ZQCIMChatMsgStorageAdapter::getChatMsgs(const ChatInfo& chatInfo, Delegate delegate, UserInfo userInfo) {
    getChatMsgs(chatInfo, kNewestPage, kPageLimit, std::move(delegate), std::move(userInfo));
}

void ZQCIMChatMsgStorageAdapter::getChatMsgs(const ChatInfo& chatInfo, const Id& recordId, int32_t limit,
                                             Delegate delegate, UserInfo userInfo) {
    // Both an absent id and an empty text become "-1"; an id such as "120" passes through
    // unchanged.
    storageOf(chatInfo).getChatMsgs(objIdOf(chatInfo), recordId && !recordId->empty() ? recordId : kNewestPage, limit,
                                    std::move(delegate), std::move(userInfo));
}

void ZQCIMChatMsgStorageAdapter::getChatMsgs(const ChatInfo& chatInfo, int32_t msgType, Delegate delegate,
                                             UserInfo userInfo) {
    storageOf(chatInfo).getChatMsgs(objIdOf(chatInfo), msgType, std::move(delegate), std::move(userInfo));
}

void ZQCIMChatMsgStorageAdapter::deleteChatMsg(const ChatInfo& chatInfo, const Id& recordId) {
    storageOf(chatInfo).deleteChatMsg(objIdOf(chatInfo), recordId);
}

void ZQCIMChatMsgStorageAdapter::hideChatObjInInfoList(const ChatInfo& chatInfo) {
    storageOf(chatInfo).hideChatObjInInfoList(objIdOf(chatInfo));
}

void ZQCIMChatMsgStorageAdapter::saveMsg(const ChatInfo& chatInfo, const Item& item) {
    // A null item is dropped here, before a storage is looked up.
    if (item)
        storageOf(chatInfo).saveMsg(objIdOf(chatInfo), item);
}

void ZQCIMChatMsgStorageAdapter::saveMsgWithDic(const ChatInfo& chatInfo, const UserInfo& row) {
    if (row)
        storageOf(chatInfo).saveMsgWithDic(objIdOf(chatInfo), row);
}

void ZQCIMChatMsgStorageAdapter::saveToInfoList(const ChatInfo& chatInfo, const Item& item) {
    if (item)
        storageOf(chatInfo).saveToInfoList(objIdOf(chatInfo), item);
}

void ZQCIMChatMsgStorageAdapter::getUnreadCount(const ChatInfo& chatInfo, Delegate delegate, UserInfo userInfo) {
    storageOf(chatInfo).getUnreadCount(objIdOf(chatInfo), std::move(delegate), std::move(userInfo));
}

void ZQCIMChatMsgStorageAdapter::resetUnreadCount(const ChatInfo& chatInfo) {
    storageOf(chatInfo).resetUnreadCount(objIdOf(chatInfo));
}

void ZQCIMChatMsgStorageAdapter::getPrivateUserMsgGroupId(const ChatInfo& chatInfo, Delegate delegate,
                                                          UserInfo userInfo) {
    // The identity only selects the storage; no object id is passed on.
    storageOf(chatInfo).getPrivateUserMsgGroupId(std::move(delegate), std::move(userInfo));
}

void ZQCIMChatMsgStorageAdapter::getChatObjInInfoList(const ChatInfo& chatInfo, Delegate delegate, UserInfo userInfo) {
    storageOf(chatInfo).getChatObjInInfoList(objIdOf(chatInfo), std::move(delegate), std::move(userInfo));
}
