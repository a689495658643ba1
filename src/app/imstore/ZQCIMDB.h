#pragma once

#include "app/database/ZQCTaskDB.h"

#include <set>
#include <string>
#include <vector>

// The IM database of one account: six fixed tables and one message table
// per conversation, made on its first write. Every read and write arrives as
// a task from the IM scheduler and runs on its serial queue.
class ZQCIMDB : public ZQCTaskDB {
public:
    static constexpr const char* kGroupList = "zq_group_list";
    static constexpr const char* kUserList = "zq_user_list";
    static constexpr const char* kForumUserList = "zq_forumuser_list";
    static constexpr const char* kGroupNews = "zq_group_news";
    static constexpr const char* kNewFriendList = "zq_newfriend_list";
    static constexpr const char* kContactsList = "zq_contacts_list";
    static constexpr const char* kStrangerList = "zq_stranger_list";
    static constexpr int kVersion = 1;

    explicit ZQCIMDB(std::filesystem::path path) : ZQCTaskDB(std::move(path)) {}

    bool dynamicCreateTableWithType(const std::string& type, const std::string& id) override;
    std::optional<std::string> dynamicTableNameWithType(const std::string& type, const std::string& id) override;
    void createDefaultTables() override;
    std::shared_ptr<ZQCDBTaskResult> executeTask(const std::shared_ptr<ZQCDBAbstractTask>& task) override;

    bool createGroupListTable();
    bool createUserListTable();
    bool createForumUserListTable();
    bool createSystemMsgTable();
    bool createNewFriendListTable();
    bool createContactsListTable();
    void setVersionOfDatabase();

    bool createGroupMsgTable(const std::optional<std::string>& groupId);
    bool createUserMsgTable(const std::optional<std::string>& userId);
    bool createForumUserMsgTable(const std::optional<std::string>& userId);
    // Nothing for an id that is not 1 to 19 decimal digits: ids come from the
    // server and from other users, and name tables in SQL.
    static std::optional<std::string> getGroupMsgTableNameFromGroupId(const std::string& groupId);
    static std::optional<std::string> getUserMsgTableNameFromUserId(const std::string& userId);
    static std::optional<std::string> getForumUserMsgTableNameFromUserId(const std::string& userId);
    static bool isTableId(std::string_view id);

    // The first column of the first row of a fixed statement; nothing when
    // it cannot run or yields no row. The text is never built from outside.
    std::optional<base::Value> firstValueOf(const std::string& sql);
    // Whether a fixed statement can be prepared (a column exists).
    bool canPrepare(const std::string& sql);
    // Runs a fixed statement with the table name quoted in place of "%@".
    base::Status execOnTable(std::string_view format, std::string_view table);

    const std::set<std::string>& existsTable() const { return existsTable_; }

protected:
    // A fresh file that took a damaged one's place has none of the message
    // tables made so far.
    void setUpFreshDatabase() override {
        existsTable_.clear();
        salvagedGroups_.clear();
        createDefaultTables();
    }
    // A conversation's message table of the damaged file.
    bool makeSalvagedTable(const std::string& table) override;
    // Failed and unsent messages: only this device holds them.
    std::optional<base::SqliteSalvage::FirstRows> salvageFirst() const override;
    // A conversation whose newest messages were lost is pulled again from
    // its newest kept one.
    void afterSalvage() override;

private:
    enum class Kind { Group, User, Forum };
    bool createMsgTable(Kind kind, const std::optional<std::string>& id);
    std::shared_ptr<ZQCDBTaskResult> executeSingle(const ZQCDBTask& task);
    std::shared_ptr<ZQCDBTaskResult> executeBatch(const ZQCDBBatchTask& batch);
    // The statement of a config on its table; nothing when it ran none or
    // a rows query failed.
    std::optional<base::Value> runStatement(const ZQCDBTaskConfig& config, const std::string& table, bool& hasError);

    std::set<std::string> existsTable_;
    // The groups whose message tables a salvage made.
    std::vector<std::string> salvagedGroups_;
    bool holdingBatch_ = false;
};
