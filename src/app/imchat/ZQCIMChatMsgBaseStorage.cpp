/*
 * Picks the storage object for a chat type and supplies the behaviour its subclasses inherit. A
 * subclass overrides the virtual methods its chat type supports, and the rest fall back to the
 * versions here, which answer with nothing or do nothing. Reads report through a weakly held
 * delegate, and a refused or unsupported read still calls back, before the method returns. The id
 * check, the row conversion and the way to the store are shared from here.
 */
#include "app/imchat/ZQCIMChatMsgBaseStorage.h"

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatMsgForumBroadcastStorage.h"
#include "app/imchat/ZQCIMChatMsgGroupStorage.h"
#include "app/imchat/ZQCIMChatMsgUserStorage.h"
#include "app/imstore/ZQCIMDBParser.h"
#include "app/imstore/ZQCIMService.h"
#include "app/items/ZQCIMMsgItem.h"

// Each call makes a new object. An unknown type gives null, so the result must be tested before
// use.
std::shared_ptr<ZQCIMChatMsgBaseStorage> ZQCIMChatMsgBaseStorage::chatMsgStorageWithType(int32_t type) {
    switch (type) {
    case ZQCIMChatInfo::kChatGroup:
        return std::make_shared<ZQCIMChatMsgGroupStorage>();
    case ZQCIMChatInfo::kChatPrivate:
        return std::make_shared<ZQCIMChatMsgUserStorage>();
    case ZQCIMChatInfo::kChatOfficialAccount:
        return std::make_shared<ZQCIMChatMsgForumUserStorage>();
    case ZQCIMChatInfo::kChatOfficialBroadcast:
        return std::make_shared<ZQCIMChatMsgForumBroadcastStorage>();
    default:
        return nullptr;
    }
}

// Locking keeps the listener alive while it handles the result; if the delegate has expired or was
// empty, the answer is dropped.
void ZQCIMChatMsgBaseStorage::answerNow(const Delegate& delegate, const UserInfo& userInfo, const base::Value& result) {
    if (auto listener = delegate.lock())
        listener->handleIMDBResult(result, userInfo);
}

ZQCIMService& ZQCIMChatMsgBaseStorage::store() {
    return *ZQCIMService::sharedInstance();
}

// Go on to the store only after true. After false the delegate already has its one answer for this
// read.
bool ZQCIMChatMsgBaseStorage::readable(const Id& chatObjId, const Delegate& delegate, const UserInfo& userInfo,
                                       const base::Value& refused) {
    if (present(chatObjId))
        return true;
    answerNow(delegate, userInfo, refused);
    return false;
}

// Null when there is no parser for the kind, so callers test the row before saving it.
std::shared_ptr<base::Dictionary> ZQCIMChatMsgBaseStorage::rowOf(int kind, const Item& item) {
    auto parser = ZQCIMDBParserFactory::parserByType(kind);
    return parser ? parser->dictionaryFromItem(base::Value(item)) : nullptr;
}

void ZQCIMChatMsgBaseStorage::getChatMsgs(const Id&, const Id&, int32_t, Delegate delegate, UserInfo userInfo) {
    answerNow(delegate, userInfo);
}

void ZQCIMChatMsgBaseStorage::getChatMsgs(const Id&, int32_t, Delegate delegate, UserInfo userInfo) {
    answerNow(delegate, userInfo);
}

void ZQCIMChatMsgBaseStorage::deleteChatMsg(const Id&, const Id&) {
}

void ZQCIMChatMsgBaseStorage::hideChatObjInInfoList(const Id&) {
}

void ZQCIMChatMsgBaseStorage::saveMsg(const Id&, const Item&) {
}

void ZQCIMChatMsgBaseStorage::saveMsgWithDic(const Id&, const UserInfo&) {
}

void ZQCIMChatMsgBaseStorage::saveToInfoList(const Id&, const Item&) {
}

void ZQCIMChatMsgBaseStorage::getUnreadCount(const Id&, Delegate delegate, UserInfo userInfo) {
    answerNow(delegate, userInfo, base::Value(0));
}

void ZQCIMChatMsgBaseStorage::resetUnreadCount(const Id&) {
}

void ZQCIMChatMsgBaseStorage::getPrivateUserMsgGroupId(Delegate delegate, UserInfo userInfo) {
    answerNow(delegate, userInfo);
}

void ZQCIMChatMsgBaseStorage::getChatObjInInfoList(const Id&, Delegate delegate, UserInfo userInfo) {
    answerNow(delegate, userInfo);
}
