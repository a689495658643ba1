/*
 * Declares a store without fields: an override either converts items to rows on the spot or hands
 * a request to the facade, which answers through the delegate. As nothing is kept between calls,
 * one object can serve several handlers, and the requests share no state but the database behind
 * the facade.
 */
#pragma once

#include "app/imstore/ZQCIMDBHandlerStore.h"

// The handlers' store over the facade of the current account's IM database
// and its row parsers: what the handler factory uses unless given another.
class ZQCIMServiceHandlerStore final : public ZQCIMDBHandlerStore {
public:
    // Null when the kind has no parser or the item is missing.
    Row dictionaryFromItem(int32_t kind, const std::shared_ptr<base::Object>& item) override;
    // An empty array in those same cases.
    Rows arrayFromItemList(int32_t kind, const Rows& rows) override;

    void getMutiGroupInGroupList(const Row& condition, Delegate delegate, UserInfo userInfo) override;
    // Gives one row, where getMutiGroupInGroupList gives a list.
    void getGroupInGroupList(const Row& condition, Delegate delegate, UserInfo userInfo) override;
    void saveInfoToGroupList(const Row& row, Delegate delegate, UserInfo userInfo) override;
    void batchSaveInfoToGroupList(const Rows& rows, Delegate delegate, UserInfo userInfo) override;
    void delRowInGroupList(const Id& groupId, Delegate delegate, UserInfo userInfo) override;
    void saveGroupIdToForumUserList(const Id& groupId, Delegate delegate, UserInfo userInfo) override;
    // The recordId travels inside msgInfo and decides whether a stored message is updated or a new
    // one added.
    void saveMsgToGroup(const Id& groupId, const Row& msgInfo, Delegate delegate, UserInfo userInfo) override;
    void saveMsgToUser(const Id& userId, const Row& msgInfo, Delegate delegate, UserInfo userInfo) override;
    void saveMsgToForumUser(const Id& userId, const Row& msgInfo, Delegate delegate, UserInfo userInfo) override;
    void saveInfoToUserList(const Row& row, Delegate delegate, UserInfo userInfo) override;
    void saveInfoToForumUserList(const Row& row, Delegate delegate, UserInfo userInfo) override;
    void hideUserItemInUserList(const Id& userId, Delegate delegate, UserInfo userInfo) override;
    // Zeroes unread_count and leaves ustatus alone, while hideUserItemInUserList does the reverse,
    // so a caller that wants both must make both calls.
    void resetUnreadCountInUserList(const Id& userId, Delegate delegate, UserInfo userInfo) override;
    void saveSystemMsg(const Row& row, Delegate delegate, UserInfo userInfo) override;
    void delSystemMsgByGid(const Id& groupId, Delegate delegate, UserInfo userInfo) override;
    void saveInfoToNewFriendList(const Row& row, Delegate delegate, UserInfo userInfo) override;
    void getNewFriendList(int32_t limit, const Row& condition, Delegate delegate, UserInfo userInfo) override;
    void batchSaveInfoToContactsList(const Rows& rows, Delegate delegate, UserInfo userInfo) override;
    void batchDeleteInfoToContactsList(const Rows& userIds, Delegate delegate, UserInfo userInfo) override;
    void saveMsgInBackGround(const std::vector<std::shared_ptr<ZQCIMDBMessageGroupMsgCacheItem>>& items,
                             Delegate delegate, UserInfo userInfo) override;
};
