/*
 * Connects the message handlers to the rest of the IM store while holding no state. Row conversion
 * picks a parser by kind and returns its result directly. The other calls fetch the shared facade,
 * pass their arguments on and return nothing; the outcome reaches the caller through the delegate,
 * together with the user info it handed in. Checking ids and rows is left to the facade.
 */
#include "app/imstore/ZQCIMServiceHandlerStore.h"

#include "app/imstore/ZQCIMDBParser.h"
#include "app/imstore/ZQCIMService.h"

namespace {

// Fetched anew by each call and not stored, so the store follows the instance the service hands
// out at that moment. The reference owns nothing; use it within the one call.
ZQCIMService& imFacade() {
    return *ZQCIMService::sharedInstance();
}

} // namespace

// A kind without a parser and a missing item both give null, so callers must check the row before
// reading it.
ZQCIMDBHandlerStore::Row ZQCIMServiceHandlerStore::dictionaryFromItem(int32_t kind,
                                                                      const std::shared_ptr<base::Object>& item) {
    auto parser = ZQCIMDBParserFactory::parserByType(kind);
    return parser && item ? parser->dictionaryFromItem(base::Value(item)) : nullptr;
}

// Unlike dictionaryFromItem, a missing parser or list gives an empty array and not null.
ZQCIMDBHandlerStore::Rows ZQCIMServiceHandlerStore::arrayFromItemList(int32_t kind, const Rows& rows) {
    auto parser = ZQCIMDBParserFactory::parserByType(kind);
    return parser && rows ? parser->arrayFromItemList(base::Value(rows)) : base::Array::create();
}

// Answers the list of rows that match; getGroupInGroupList takes the same condition but answers
// the first row alone.
void ZQCIMServiceHandlerStore::getMutiGroupInGroupList(const Row& condition, Delegate delegate, UserInfo userInfo) {
    imFacade().getMutiGroupInGroupList(condition, std::move(delegate), std::move(userInfo));
}

void ZQCIMServiceHandlerStore::getGroupInGroupList(const Row& condition, Delegate delegate, UserInfo userInfo) {
    imFacade().getGroupInGroupList(condition, std::move(delegate), std::move(userInfo));
}

// The row must carry a gid, by which the facade finds the stored row to update; without one the
// save is refused.
void ZQCIMServiceHandlerStore::saveInfoToGroupList(const Row& row, Delegate delegate, UserInfo userInfo) {
    imFacade().saveInfoToGroupList(row, std::move(delegate), std::move(userInfo));
}

// A row without a gid is left out and the others are still saved, so one bad row does not stop the
// batch.
void ZQCIMServiceHandlerStore::batchSaveInfoToGroupList(const Rows& rows, Delegate delegate, UserInfo userInfo) {
    imFacade().batchSaveInfoToGroupList(rows, std::move(delegate), std::move(userInfo));
}

void ZQCIMServiceHandlerStore::delRowInGroupList(const Id& groupId, Delegate delegate, UserInfo userInfo) {
    imFacade().delRowInGroupList(groupId, std::move(delegate), std::move(userInfo));
}

// No account is named because the group id goes to the forum list as a whole.
void ZQCIMServiceHandlerStore::saveGroupIdToForumUserList(const Id& groupId, Delegate delegate, UserInfo userInfo) {
    imFacade().saveGroupIdToForumUserList(groupId, std::move(delegate), std::move(userInfo));
}

// msgInfo needs a recordId. Saving the same recordId again updates the stored message.
void ZQCIMServiceHandlerStore::saveMsgToGroup(const Id& groupId, const Row& msgInfo, Delegate delegate,
                                              UserInfo userInfo) {
    imFacade().saveMsgToGroup(groupId, msgInfo, std::move(delegate), std::move(userInfo));
}

// An id of 0 is refused here and in saveMsgToForumUser, though saveMsgToGroup accepts it.
void ZQCIMServiceHandlerStore::saveMsgToUser(const Id& userId, const Row& msgInfo, Delegate delegate,
                                             UserInfo userInfo) {
    imFacade().saveMsgToUser(userId, msgInfo, std::move(delegate), std::move(userInfo));
}

void ZQCIMServiceHandlerStore::saveMsgToForumUser(const Id& userId, const Row& msgInfo, Delegate delegate,
                                                  UserInfo userInfo) {
    imFacade().saveMsgToForumUser(userId, msgInfo, std::move(delegate), std::move(userInfo));
}

void ZQCIMServiceHandlerStore::saveInfoToUserList(const Row& row, Delegate delegate, UserInfo userInfo) {
    imFacade().saveInfoToUserList(row, std::move(delegate), std::move(userInfo));
}

void ZQCIMServiceHandlerStore::saveInfoToForumUserList(const Row& row, Delegate delegate, UserInfo userInfo) {
    imFacade().saveInfoToForumUserList(row, std::move(delegate), std::move(userInfo));
}

// Sets the row's ustatus to 1; the row and its messages stay.
void ZQCIMServiceHandlerStore::hideUserItemInUserList(const Id& userId, Delegate delegate, UserInfo userInfo) {
    imFacade().hideUserItemInUserList(userId, std::move(delegate), std::move(userInfo));
}

void ZQCIMServiceHandlerStore::resetUnreadCountInUserList(const Id& userId, Delegate delegate, UserInfo userInfo) {
    imFacade().resetUnreadCountInUserList(userId, std::move(delegate), std::move(userInfo));
}

void ZQCIMServiceHandlerStore::saveSystemMsg(const Row& row, Delegate delegate, UserInfo userInfo) {
    imFacade().saveSystemMsg(row, std::move(delegate), std::move(userInfo));
}

void ZQCIMServiceHandlerStore::delSystemMsgByGid(const Id& groupId, Delegate delegate, UserInfo userInfo) {
    imFacade().delSystemMsgByGid(groupId, std::move(delegate), std::move(userInfo));
}

void ZQCIMServiceHandlerStore::saveInfoToNewFriendList(const Row& row, Delegate delegate, UserInfo userInfo) {
    imFacade().saveInfoToNewFriendList(row, std::move(delegate), std::move(userInfo));
}

void ZQCIMServiceHandlerStore::getNewFriendList(int32_t limit, const Row& condition, Delegate delegate,
                                                UserInfo userInfo) {
    imFacade().getNewFriendList(limit, condition, std::move(delegate), std::move(userInfo));
}

void ZQCIMServiceHandlerStore::batchSaveInfoToContactsList(const Rows& rows, Delegate delegate, UserInfo userInfo) {
    imFacade().batchSaveInfoToContactsList(rows, std::move(delegate), std::move(userInfo));
}

void ZQCIMServiceHandlerStore::batchDeleteInfoToContactsList(const Rows& userIds, Delegate delegate,
                                                             UserInfo userInfo) {
    imFacade().batchDeleteInfoToContactsList(userIds, std::move(delegate), std::move(userInfo));
}

void ZQCIMServiceHandlerStore::saveMsgInBackGround(
    const std::vector<std::shared_ptr<ZQCIMDBMessageGroupMsgCacheItem>>& items, Delegate delegate, UserInfo userInfo) {
    imFacade().saveMsgInBackGround(items, std::move(delegate), std::move(userInfo));
}
