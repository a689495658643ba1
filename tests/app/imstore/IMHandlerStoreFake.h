#pragma once

#include "app/imstore/ZQCIMDBHandlerStore.h"
#include "app/imstore/ZQCIMDBMessageGroupMsgCacheItem.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zqtest {

// The IM store as the handlers see it, in memory: tables of rows written
// the way the facade writes them (insert or update by the table's key,
// "+"-suffixed values added), answers on the main queue in request order,
// and a switch that makes every request fail. Its parsers label rows with a
// few columns of the item, enough to tell which parser made them.
class IMHandlerStoreFake : public ZQCIMDBHandlerStore {
public:
    using Table = std::vector<std::shared_ptr<base::Dictionary>>;

    // Every request answers nothing and writes nothing.
    bool failing = false;
    // Only the row queries fail; writes still work.
    bool failingQueries = false;
    // Answers are kept back (as a database switch settles the requests
    // waiting for it) until releaseHeld().
    bool holding = false;
    void releaseHeld();
    std::map<std::string, Table, std::less<>> tables;
    // Operation names, in the order they were asked.
    std::vector<std::string> calls;
    // The items of each background batch, and whether it named a delegate.
    std::vector<std::vector<std::shared_ptr<ZQCIMDBMessageGroupMsgCacheItem>>> batches;
    std::vector<bool> batchHasDelegate;

    // The row of `table` whose `column` reads `value`, or nullptr.
    std::shared_ptr<base::Dictionary> row(const std::string& table, const std::string& column,
                                          const std::string& value) const;
    size_t count(const std::string& table) const;
    void put(const std::string& table, std::shared_ptr<base::Dictionary> row) {
        tables[table].push_back(std::move(row));
    }

    Row dictionaryFromItem(int32_t kind, const std::shared_ptr<base::Object>& item) override;
    Rows arrayFromItemList(int32_t kind, const Rows& rows) override;

    void getMutiGroupInGroupList(const Row& condition, Delegate delegate, UserInfo userInfo) override;
    void getGroupInGroupList(const Row& condition, Delegate delegate, UserInfo userInfo) override;
    void saveInfoToGroupList(const Row& row, Delegate delegate, UserInfo userInfo) override;
    void batchSaveInfoToGroupList(const Rows& rows, Delegate delegate, UserInfo userInfo) override;
    void delRowInGroupList(const Id& groupId, Delegate delegate, UserInfo userInfo) override;
    void saveGroupIdToForumUserList(const Id& groupId, Delegate delegate, UserInfo userInfo) override;
    void saveMsgToGroup(const Id& groupId, const Row& msgInfo, Delegate delegate, UserInfo userInfo) override;
    void saveMsgToUser(const Id& userId, const Row& msgInfo, Delegate delegate, UserInfo userInfo) override;
    void saveMsgToForumUser(const Id& userId, const Row& msgInfo, Delegate delegate, UserInfo userInfo) override;
    void saveInfoToUserList(const Row& row, Delegate delegate, UserInfo userInfo) override;
    void saveInfoToForumUserList(const Row& row, Delegate delegate, UserInfo userInfo) override;
    void hideUserItemInUserList(const Id& userId, Delegate delegate, UserInfo userInfo) override;
    void resetUnreadCountInUserList(const Id& userId, Delegate delegate, UserInfo userInfo) override;
    void saveSystemMsg(const Row& row, Delegate delegate, UserInfo userInfo) override;
    void delSystemMsgByGid(const Id& groupId, Delegate delegate, UserInfo userInfo) override;
    void saveInfoToNewFriendList(const Row& row, Delegate delegate, UserInfo userInfo) override;
    void getNewFriendList(int32_t limit, const Row& condition, Delegate delegate, UserInfo userInfo) override;
    void batchSaveInfoToContactsList(const Rows& rows, Delegate delegate, UserInfo userInfo) override;
    void batchDeleteInfoToContactsList(const Rows& userIds, Delegate delegate, UserInfo userInfo) override;
    void saveMsgInBackGround(const std::vector<std::shared_ptr<ZQCIMDBMessageGroupMsgCacheItem>>& items,
                             Delegate delegate, UserInfo userInfo) override;

private:
    // Inserts or updates by `key` (update only when `updateOnly`); false
    // when failing or the row has no key.
    bool upsert(const std::string& table, const std::string& key, const std::string& keyValue, const Row& values,
                bool updateOnly = false);
    bool remove(const std::string& table, const std::string& column, const std::string& value);
    void answer(Delegate delegate, base::Value result, UserInfo userInfo);
    std::vector<std::function<void()>> held_;
    Rows rowsWhere(const std::string& table, const std::string& column, const base::Value& wanted) const;
};

} // namespace zqtest
