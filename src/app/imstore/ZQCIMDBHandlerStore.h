#pragma once

#include "app/imstore/ZQCIMServiceDelegate.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCIMDBMessageGroupMsgCacheItem;

// What the received-command handlers use of the IM store: the facade's
// requests they issue, named and argued as the facade has them, and the row
// parsers' column dictionaries, as ZQCIMServiceHandlerStore passes them to
// the facade.
//
// Each request answers its delegate exactly once on the main queue, with
// nothing when it was refused, failed, found no task to run, or was settled
// by an account switch; a handler waits for that answer before it finishes.
// Row queries answer an empty array for no rows and nothing only on failure.
class ZQCIMDBHandlerStore {
public:
    using Delegate = std::weak_ptr<ZQCIMServiceDelegate>;
    using UserInfo = std::shared_ptr<base::Dictionary>;
    using Row = std::shared_ptr<base::Dictionary>;
    using Rows = std::shared_ptr<base::Array>;
    using Id = std::optional<std::string>;

    // Parser kinds of the rows the handlers build.
    enum ParserKind : int32_t {
        kGroupMsgParser = 0,
        kGroupListParser = 1,
        kGroupNewsParser = 2,
        kUserMsgParser = 3,
        kUserListParser = 4,
        kForumUserMsgParser = 5,
        kForumUserListParser = 6,
        kStrangerListParser = 7,
        kNewFriendParser = 8,
        kContactsParser = 9,
    };

    virtual ~ZQCIMDBHandlerStore() = default;

    // The column dictionary the parser of `kind` makes of the item, or
    // nullptr; and the items it makes of a list of rows.
    virtual Row dictionaryFromItem(int32_t kind, const std::shared_ptr<base::Object>& item) = 0;
    virtual Rows arrayFromItemList(int32_t kind, const Rows& rows) = 0;

    // Group list: rows matching a condition (an array), the first of them
    // (a row or nothing), and writes by "gid".
    virtual void getMutiGroupInGroupList(const Row& condition, Delegate delegate, UserInfo userInfo) = 0;
    virtual void getGroupInGroupList(const Row& condition, Delegate delegate, UserInfo userInfo) = 0;
    virtual void saveInfoToGroupList(const Row& row, Delegate delegate, UserInfo userInfo) = 0;
    virtual void batchSaveInfoToGroupList(const Rows& rows, Delegate delegate, UserInfo userInfo) = 0;
    virtual void delRowInGroupList(const Id& groupId, Delegate delegate, UserInfo userInfo) = 0;
    virtual void saveGroupIdToForumUserList(const Id& groupId, Delegate delegate, UserInfo userInfo) = 0;

    // A conversation's message row, by its "recordId".
    virtual void saveMsgToGroup(const Id& groupId, const Row& msgInfo, Delegate delegate, UserInfo userInfo) = 0;
    virtual void saveMsgToUser(const Id& userId, const Row& msgInfo, Delegate delegate, UserInfo userInfo) = 0;
    virtual void saveMsgToForumUser(const Id& userId, const Row& msgInfo, Delegate delegate, UserInfo userInfo) = 0;

    // Private and forum-account list rows, by "uid".
    virtual void saveInfoToUserList(const Row& row, Delegate delegate, UserInfo userInfo) = 0;
    virtual void saveInfoToForumUserList(const Row& row, Delegate delegate, UserInfo userInfo) = 0;
    virtual void hideUserItemInUserList(const Id& userId, Delegate delegate, UserInfo userInfo) = 0;
    virtual void resetUnreadCountInUserList(const Id& userId, Delegate delegate, UserInfo userInfo) = 0;

    // Group news by "notice_id", new friends by "uid", contacts by "uid".
    virtual void saveSystemMsg(const Row& row, Delegate delegate, UserInfo userInfo) = 0;
    virtual void delSystemMsgByGid(const Id& groupId, Delegate delegate, UserInfo userInfo) = 0;
    virtual void saveInfoToNewFriendList(const Row& row, Delegate delegate, UserInfo userInfo) = 0;
    virtual void getNewFriendList(int32_t limit, const Row& condition, Delegate delegate, UserInfo userInfo) = 0;
    virtual void batchSaveInfoToContactsList(const Rows& rows, Delegate delegate, UserInfo userInfo) = 0;
    virtual void batchDeleteInfoToContactsList(const Rows& userIds, Delegate delegate, UserInfo userInfo) = 0;

    // One background batch of rows; its last task commits, so the answer
    // means the rows are on disk.
    virtual void saveMsgInBackGround(const std::vector<std::shared_ptr<ZQCIMDBMessageGroupMsgCacheItem>>& items,
                                     Delegate delegate, UserInfo userInfo) = 0;
};
