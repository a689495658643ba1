/*
 * Runs chat database tasks on one account's SQLite file, making the fixed tables up front and a
 * message table per conversation when one is needed. A task enters at executeTask: a single one
 * goes to executeSingle, which settles the table name and lets runStatement read or write, and a
 * batch goes to executeBatch, which feeds its members back through the same two paths. Outcomes
 * travel as a value plus an error flag. existsTable_ remembers the message tables already made, so
 * it has to be emptied whenever the file is replaced. After damage, makeSalvagedTable and then
 * afterSalvage rebuild message tables and group cursors.
 */
#include "app/imstore/ZQCIMDB.h"

#include "app/imstore/ZQCIMDBMigration.h"
#include "app/imstore/ZQCIMDBTaskPreHandler.h"
#include "app/items/ZQCIMMsgItem.h"

#include "mxp/core/MXPLog.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// IF NOT EXISTS leaves a table from an earlier run as it is, so a column added to one of these
// texts reaches existing files only through an ALTER or a migration in the matching create method.
constexpr const char* kCreateGroupList =
    "CREATE TABLE IF NOT EXISTS %@ (gid BIGINT PRIMARY KEY,gname TEXT DEFAULT '',gportrait TEXT DEFAULT "
    "'',last_content TEXT DEFAULT '',last_content_time BIGINT DEFAULT -1,last_msgid BIGINT DEFAULT -1,gtype INTEGER "
    "DEFAULT -1,unread_count INTEGER DEFAULT 0,gstatus INTEGER DEFAULT -1,last_msgtype INTEGER DEFAULT 1,big_image "
    "BLOB,uid BIGINT  DEFAULT -1,user_info BLOB,ext1 TEXT,ext2 BLOB)";
constexpr const char* kCreateUserList =
    "CREATE TABLE IF NOT EXISTS %@ (uid BIGINT PRIMARY KEY,uname TEXT DEFAULT '',uportrait TEXT DEFAULT '',gid "
    "BIGINT  DEFAULT -1,last_content TEXT DEFAULT '',last_content_time BIGINT DEFAULT -1,unread_count INTEGER "
    "DEFAULT 0,ustatus INTEGER DEFAULT -1,last_msgtype INTEGER DEFAULT  1, big_image BLOB,user_info BLOB,last_uid "
    "BIGINT  DEFAULT -1,last_user_info BLOB,draft TEXT DEFAULT '',ext1 TEXT,ext2 BLOB)";
constexpr const char* kCreateForumUserList =
    "CREATE TABLE IF NOT EXISTS %@ (uid BIGINT PRIMARY KEY,uname TEXT DEFAULT '',uportrait TEXT DEFAULT '',gid "
    "BIGINT  DEFAULT -1,last_content TEXT DEFAULT '',last_content_time BIGINT DEFAULT -1,unread_count INTEGER "
    "DEFAULT 0,ustatus INTEGER DEFAULT -1,last_msgtype INTEGER DEFAULT  1,big_image BLOB,user_info BLOB,last_uid "
    "BIGINT  DEFAULT -1,last_user_info BLOB,draft TEXT DEFAULT '',ext1 TEXT,ext2 BLOB)";
constexpr const char* kCreateGroupNews =
    "CREATE TABLE IF NOT EXISTS %@ (notice_id BIGINT PRIMARY KEY,gid BIGINT DEFAULT -1,sys_gid BIGINT DEFAULT "
    "-1,content TEXT DEFAULT '',content_state INTEGER DEFAULT -1,msg_type INTEGER DEFAULT -1,time BIGINT,uid BIGINT "
    "DEFAULT -1,ext BLOB)";
constexpr const char* kCreateNewFriendList =
    "CREATE TABLE IF NOT EXISTS %@ (uid BIGINT PRIMARY KEY,uname TEXT DEFAULT '',uportrait TEXT DEFAULT '',ustatus "
    "INTEGER DEFAULT -1,umsg TEXT DEFAULT '',utimestamp BIGINT DEFAULT -1,ext BLOB)";
constexpr const char* kCreateContactsList =
    "CREATE TABLE IF NOT EXISTS %@ (uid BIGINT PRIMARY KEY,uname TEXT DEFAULT '',uportrait TEXT DEFAULT '',upinyin "
    "TEXT DEFAULT '',ufirstletter TEXT DEFAULT '',email BLOB DEFAULT '',mobile BLOB DEFAULT '',sex INTEGER DEFAULT "
    "'',type INTEGER DEFAULT '',status INTEGER DEFAULT '',ext BLOB)";
// One layout serves all three kinds of conversation. msgid is the primary key, so a table holds
// one row per message; the viewedcount column of forum tables is not here but added by
// createMsgTable.
constexpr const char* kCreateMsgTable =
    "CREATE TABLE IF NOT EXISTS %@ (msgid BIGINT PRIMARY KEY,recordId BIGINT DEFAULT 0, content TEXT DEFAULT "
    "'',sendtext TEXT DEFAULT '',uid BIGINT  DEFAULT -1,user_info BLOB, create_time BIGINT  DEFAULT -1,msg_state "
    "INTEGER DEFAULT -1,msgtype INTEGER DEFAULT -1,duration INTEGER DEFAULT -1,audio_status INTEGER DEFAULT 1,ext "
    "BLOB)";

// A conversation's message table: the kind's prefix and the id.
constexpr std::string_view kGroupMsgPrefix = "zq_groupmsg_";
constexpr std::string_view kUserMsgPrefix = "zq_usermsg_";
constexpr std::string_view kForumUserMsgPrefix = "zq_forumusermsg_";
// Leads from a table name back to the type string that dynamicCreateTableWithType takes. No prefix
// here begins another one, so the order of the entries does not matter.
constexpr std::pair<std::string_view, const char*> kMessageTablePrefixes[] = {
    {kGroupMsgPrefix, "group"}, {kUserMsgPrefix, "user"}, {kForumUserMsgPrefix, "forum"}};

// Identifiers are quoted; the names themselves are fixed or made of digits.
std::string onTable(std::string_view format, std::string_view table) {
    std::string sql(format);
    const std::string quoted = "\"" + std::string(table) + "\"";
    // The search goes on behind the inserted name, so the name itself is not scanned for "%@".
    // With table zq_groupmsg_42, "SELECT recordId FROM %@ LIMIT 1" becomes SELECT recordId FROM
    // "zq_groupmsg_42" LIMIT 1.
    for (size_t at = sql.find("%@"); at != std::string::npos; at = sql.find("%@", at + quoted.size()))
        sql.replace(at, 2, quoted);
    return sql;
}

// Returns a reference, not a copy: it is good only while the config keeps its dictionary. The
// static empty one stands in for an absent condition and outlives every caller.
const base::Dictionary& conditionOrEmpty(const std::shared_ptr<base::Dictionary>& dict) {
    static const base::Dictionary empty;
    return dict ? *dict : empty;
}

// No rows give an empty array, which is still a value; executeSingle would treat a missing value
// as a task without a result.
base::Value rowsResult(const ZQCBaseDB::Rows& rows) {
    auto list = base::Array::create(false);
    for (const auto& row : rows)
        list->add(base::Value(row));
    return base::Value(list);
}

} // namespace

// Digits alone cannot close the quotes onTable puts around a name. Length and characters are
// tested, not the number: "-1" and "" fail, while "7" and "007" both pass and name two different
// tables.
bool ZQCIMDB::isTableId(std::string_view id) {
    return !id.empty() && id.size() <= 19 &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "42" gives zq_groupmsg_42. Any id isTableId turns down gives no name, and callers must then
// leave the database alone.
std::optional<std::string> ZQCIMDB::getGroupMsgTableNameFromGroupId(const std::string& groupId) {
    return isTableId(groupId) ? std::optional<std::string>(std::string(kGroupMsgPrefix) + groupId) : std::nullopt;
}

std::optional<std::string> ZQCIMDB::getUserMsgTableNameFromUserId(const std::string& userId) {
    return isTableId(userId) ? std::optional<std::string>(std::string(kUserMsgPrefix) + userId) : std::nullopt;
}

std::optional<std::string> ZQCIMDB::getForumUserMsgTableNameFromUserId(const std::string& userId) {
    return isTableId(userId) ? std::optional<std::string>(std::string(kForumUserMsgPrefix) + userId) : std::nullopt;
}

base::Status ZQCIMDB::execOnTable(std::string_view format, std::string_view table) {
    return exec(onTable(format, table));
}

// The statement is prepared but not stepped, so no row is read. Every failure counts as false, a
// missing table as much as a missing column.
bool ZQCIMDB::canPrepare(const std::string& sql) {
    return prepared(sql).ok();
}

// An error and an empty result both come back as nothing, so use this only where the two may be
// treated alike.
std::optional<base::Value> ZQCIMDB::firstValueOf(const std::string& sql) {
    auto value = firstValue(sql);
    return value.ok() ? std::move(value).value() : std::nullopt;
}

bool ZQCIMDB::createGroupListTable() {
    bool created = execOnTable(kCreateGroupList, kGroupList).ok();
    // A table from before last_msgtype was part of the CREATE text cannot prepare this SELECT, and
    // the migration then adds the column. The returned flag speaks for the CREATE alone.
    if (!canPrepare(onTable("SELECT last_msgtype FROM %@ LIMIT 1", kGroupList)))
        ZQCIMDBMigration::addLastMsgTypeToTable(kGroupList, *this);
    return created;
}

bool ZQCIMDB::createUserListTable() {
    (void)execOnTable(kCreateUserList, kUserList);
    // These columns are not in the CREATE text, so a new table gets them here. On later runs
    // SQLite refuses each ALTER because the column exists, which is why the status is dropped.
    for (const char* upgrade : {"ALTER TABLE %@ ADD COLUMN  read_last_id_in TEXT DEFAULT ''",
                                "ALTER TABLE %@ ADD COLUMN  read_last_id_out TEXT DEFAULT ''",
                                "ALTER TABLE %@ ADD COLUMN  friend_type INTEGER DEFAULT 1"})
        (void)execOnTable(upgrade, kUserList);
    return true;
}

bool ZQCIMDB::createForumUserListTable() {
    bool created = execOnTable(kCreateForumUserList, kForumUserList).ok();
    // user_type is missing from the CREATE text, so unlike the group list even a newly made table
    // goes through the migration here.
    if (!canPrepare(onTable("SELECT user_type FROM %@ LIMIT 1", kForumUserList)))
        ZQCIMDBMigration::addUserTypeToForumUserListTable(kForumUserList, *this);
    return created;
}

bool ZQCIMDB::createSystemMsgTable() {
    // The CREATE text already has uid, so the ALTER that follows takes effect only on an older
    // table and is refused on a new one. The index comes after it and is skipped when it exists.
    bool created = execOnTable(kCreateGroupNews, kGroupNews).ok();
    (void)execOnTable("ALTER TABLE %@ ADD COLUMN uid BIGINT DEFAULT -1", kGroupNews);
    (void)execOnTable("CREATE INDEX IF NOT EXISTS msg_type ON %@(msg_type)", kGroupNews);
    return created;
}

bool ZQCIMDB::createNewFriendListTable() {
    // unread comes only from the ALTER below; once the column is there SQLite refuses the
    // statement and the result does not change.
    bool created = execOnTable(kCreateNewFriendList, kNewFriendList).ok();
    (void)execOnTable("ALTER TABLE %@ ADD COLUMN  unread INTEGER DEFAULT 0", kNewFriendList);
    return created;
}

bool ZQCIMDB::createContactsListTable() {
    return execOnTable(kCreateContactsList, kContactsList).ok();
}

void ZQCIMDB::setVersionOfDatabase() {
    (void)exec("PRAGMA user_version = " + std::to_string(kVersion));
}

// May run again on an existing file: the CREATEs skip tables that are there and repeated ALTERs
// are refused without effect. No result is checked, so one failing table does not keep the later
// ones from being made.
void ZQCIMDB::createDefaultTables() {
    createGroupListTable();
    createUserListTable();
    createForumUserListTable();
    createSystemMsgTable();
    setVersionOfDatabase();
    createNewFriendListTable();
    createContactsListTable();
}

// Checks the id, derives table name and cache key, then creates and upgrades the table unless the
// key is already known. True means the table was made now or earlier through this object.
bool ZQCIMDB::createMsgTable(Kind kind, const std::optional<std::string>& id) {
    if (!id) {
        MXP_WARNING(-1, kind == Kind::Group ? "groupId is nil" : "userId is nil");
        return false;
    }
    std::optional<std::string> table;
    // All kinds share one set, so the key carries the kind: id 42 is "42" for a group, "usr42" for
    // a user and "fusr42" for a forum user. Ids are digits only, so these cannot collide.
    std::string key;
    switch (kind) {
    case Kind::Group:
        table = getGroupMsgTableNameFromGroupId(*id);
        key = *id;
        break;
    case Kind::User:
        table = getUserMsgTableNameFromUserId(*id);
        key = "usr" + *id;
        break;
    case Kind::Forum:
        table = getForumUserMsgTableNameFromUserId(*id);
        key = "fusr" + *id;
        break;
    }
    if (!table) {
        // An id that cannot name a table counts as a missing one.
        MXP_WARNING(-1, kind == Kind::Group ? "groupId is nil" : "userId is nil");
        return false;
    }
    // A known table costs no SQL at all. This holds only while the set matches the open file,
    // hence the clear in setUpFreshDatabase.
    if (existsTable_.contains(key))
        return true;
    bool created = execOnTable(kCreateMsgTable, *table).ok();
    // Upgrades for tables made earlier with fewer columns. recordId is in the CREATE text, so only
    // an old group table fails the probe; viewedcount is not, so new forum tables get it here too.
    // User tables need neither.
    if (kind == Kind::Group) {
        if (!canPrepare(onTable("SELECT recordId FROM %@ LIMIT 1", *table)))
            ZQCIMDBMigration::addRecordIdToMsgTable(*table, *this);
    } else if (kind == Kind::Forum) {
        (void)execOnTable("ALTER TABLE %@ ADD COLUMN  viewedcount INTEGER DEFAULT 0", *table);
    }
    if (!created)
        return false;
    // Only a success is remembered; after a failed CREATE the next call tries again.
    existsTable_.insert(std::move(key));
    return true;
}

// An absent id is allowed in these three wrappers: createMsgTable logs it and answers false.
bool ZQCIMDB::createGroupMsgTable(const std::optional<std::string>& groupId) {
    return createMsgTable(Kind::Group, groupId);
}

bool ZQCIMDB::createUserMsgTable(const std::optional<std::string>& userId) {
    return createMsgTable(Kind::User, userId);
}

bool ZQCIMDB::createForumUserMsgTable(const std::optional<std::string>& userId) {
    return createMsgTable(Kind::Forum, userId);
}

// Works backwards from the name: zq_groupmsg_42 matches the group prefix, leaves "42" and is made
// as type "group". A fixed table such as zq_group_list matches no prefix and gives false.
bool ZQCIMDB::makeSalvagedTable(const std::string& table) {
    for (const auto& [prefix, type] : kMessageTablePrefixes) {
        if (!table.starts_with(prefix) || !isTableId(std::string_view(table).substr(prefix.size())))
            continue;
        const std::string id = table.substr(prefix.size());
        // The id is noted before the table is made. Should that fail, afterSalvage finds no newest
        // message and takes 0 for it.
        if (prefix == kGroupMsgPrefix)
            salvagedGroups_.push_back(id);
        return dynamicCreateTableWithType(type, id);
    }
    return false;
}

// Has to run once the kept rows are back, since it compares each cursor with the messages stored.
// The list is emptied as the loop starts, so a second call does nothing.
void ZQCIMDB::afterSalvage() {
    // The pull asks for what comes after a group's cursor: a cursor past the
    // newest message kept would never bring the lost ones back. With none
    // kept the group is pulled from its start.
    for (const auto& group : std::exchange(salvagedGroups_, {})) {
        // The update only ever lowers a cursor: with 750 as newest message kept, a last_msgid of
        // 900 becomes 750 and one of 700 stays. An empty table gives 0 through coalesce.
        const auto table = getGroupMsgTableNameFromGroupId(group);
        if (!table)
            continue;
        (void)exec(onTable("UPDATE %@ SET last_msgid = ?1 WHERE gid = ?2 AND last_msgid > ?1", kGroupList),
                   {firstValueOf(onTable("SELECT coalesce(max(msgid), 0) FROM %@", *table)).value_or(int64_t{0}),
                    base::Value(group)});
    }
}

// Of the tables created here, only the message tables have a msg_state column.
std::optional<base::SqliteSalvage::FirstRows> ZQCIMDB::salvageFirst() const {
    return base::SqliteSalvage::FirstRows{"msg_state", {ZQCIMMsgItem::kStatusFailed, ZQCIMMsgItem::kStatusSending}};
}

// The type strings must agree with kMessageTablePrefixes and dynamicTableNameWithType; a new kind
// has to be added in all three places. An unknown type makes nothing and gives false.
bool ZQCIMDB::dynamicCreateTableWithType(const std::string& type, const std::string& id) {
    if (type == "user")
        return createUserMsgTable(id);
    if (type == "group")
        return createGroupMsgTable(id);
    if (type == "forum")
        return createForumUserMsgTable(id);
    return false;
}

// Only forms the name. The table may not exist yet, which is why runStatement looks it up before a
// query.
std::optional<std::string> ZQCIMDB::dynamicTableNameWithType(const std::string& type, const std::string& id) {
    if (type == "user")
        return getUserMsgTableNameFromUserId(id);
    if (type == "group")
        return getGroupMsgTableNameFromGroupId(id);
    if (type == "forum")
        return getForumUserMsgTableNameFromUserId(id);
    return std::nullopt;
}

// A task of neither type, or a null one, gives a null pointer and not a result with hasError set,
// so callers must check the pointer first.
std::shared_ptr<ZQCDBTaskResult> ZQCIMDB::executeTask(const std::shared_ptr<ZQCDBAbstractTask>& task) {
    if (auto single = std::dynamic_pointer_cast<ZQCDBTask>(task))
        return executeSingle(*single);
    if (auto batch = std::dynamic_pointer_cast<ZQCDBBatchTask>(task))
        return executeBatch(*batch);
    MXP_WARNING(1, "执行错误任务类型");
    return nullptr;
}

// Writes answer 1 or 0, and a write that fails shows as 0 without raising hasError. The flag is
// raised for failed row or existence reads, missing values and unsupported types; it is never
// lowered here.
std::optional<base::Value> ZQCIMDB::runStatement(const ZQCDBTaskConfig& config, const std::string& table,
                                                 bool& hasError) {
    const base::Dictionary& condition = conditionOrEmpty(config.condition);
    // The pointer returned is still owned by the config. When it is null the warning is logged and
    // the flag raised, so the write cases only have to return nothing.
    auto valuesOr = [&](const char* warning) -> const base::Dictionary* {
        if (!config.updateValueColumn) {
            MXP_WARNING(1, warning);
            hasError = true;
        }
        return config.updateValueColumn.get();
    };
    switch (config.taskType) {
    case ZQCDBTaskConfig::Query: {
        // A conversation that never had a message has no table yet: it reads
        // as empty, and reading it creates nothing.
        if (config.dynamicTableType) {
            auto exists = firstValue("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1", {table});
            // A schema that cannot be read is no answer.
            if (!exists.ok()) {
                hasError = true;
                return std::nullopt;
            }
            // With no table, a rows query answers an empty list and a count or existence query
            // answers 0. Other query types go on to the checks below.
            if (!exists.value()) {
                if (config.queryType == ZQCDBTaskConfig::Rows)
                    return rowsResult({});
                if (config.queryType == ZQCDBTaskConfig::Count || config.queryType == ZQCDBTaskConfig::Exists)
                    return base::Value(int64_t{0});
            }
        }
        if (config.queryType == ZQCDBTaskConfig::Rows) {
            Rows rows;
            // Any order other than 1 is passed on as 0.
            const int32_t order = config.queryOrder == 1 ? 1 : 0;
            // The order column is either a dictionary of several orders or a single string. Only
            // the dictionary form passes queryGroupColumn on, and only the string form uses the
            // direction above.
            bool ok = false;
            if (auto orders = config.queryOrderColumn.dictionary())
                ok = getMultiRowInTable(table, config.queryColumn, condition, orders.get(), config.queryGroupColumn,
                                        config.queryLimit, rows);
            else
                ok = getMultiRowInTable(table, config.queryColumn, condition,
                                        config.queryOrderColumn.string()
                                            ? std::optional<std::string>(*config.queryOrderColumn.string())
                                            : std::nullopt,
                                        order, config.queryLimit, rows);
            if (!ok) {
                // A failed read is never taken for "no rows".
                hasError = true;
                return std::nullopt;
            }
            return rowsResult(rows);
        }
        if (config.queryType == ZQCDBTaskConfig::Count)
            return base::Value(getCountInTable(table, condition));
        if (config.queryType == ZQCDBTaskConfig::Exists) {
            // The call's return tells whether the read worked and row tells whether it found
            // anything, so a failed read is not answered as 0.
            Row row;
            if (!getOneRowInTable(table, config.queryColumn, condition, row)) {
                hasError = true;
                return std::nullopt;
            }
            return base::Value(int64_t{row ? 1 : 0});
        }
        // Type 3 ends without a value but raises no error; any other type that gets this far is
        // flagged.
        if (config.queryType != 3) {
            MXP_WARNING(1, "[DBSchuler] query subtype is not supported!");
            hasError = true;
        }
        return std::nullopt;
    }
    case ZQCDBTaskConfig::Insert:
        if (auto values = valuesOr("[DBSchuler] attemp to insert values but values is nil"))
            return base::Value(int64_t{insertNewRowInTable(table, *values) ? 1 : 0});
        return std::nullopt;
    case ZQCDBTaskConfig::Update:
        if (auto values = valuesOr("[DBSchuler] update table but values is nil"))
            return base::Value(int64_t{updateRowInTable(table, *values, condition) ? 1 : 0});
        return std::nullopt;
    case ZQCDBTaskConfig::Delete:
        return base::Value(int64_t{delRowInTable(table, condition) ? 1 : 0});
    case ZQCDBTaskConfig::InsertOrUpdate:
        if (auto values = valuesOr("[DBSchuler] update or insert but values is nil"))
            return base::Value(int64_t{insertOrUpdateRowInTable(table, *values, condition) ? 1 : 0});
        return std::nullopt;
    default:
        MXP_WARNING(1, "[DBSchuler] can not support sql type:%d", static_cast<int64_t>(config.taskType));
        hasError = true;
        return std::nullopt;
    }
}

// Settles the table, runs the statement, calls the pre-handler, then syncs if asked. Each early
// exit before the statement sets hasError; a statement without a value returns before the sync.
std::shared_ptr<ZQCDBTaskResult> ZQCIMDB::executeSingle(const ZQCDBTask& task) {
    auto result = std::make_shared<ZQCDBTaskResult>();
    if (!task.dbConfig) {
        MXP_WARNING(1, "[DBSchuler] table name is nil");
        result->hasError = true;
        return result;
    }
    const ZQCDBTaskConfig& config = *task.dbConfig;
    std::string table;
    // The dynamic pair wins over tableName, but only when both type and id are given; otherwise
    // the fixed name is used.
    if (config.dynamicTableID && config.dynamicTableType) {
        // Creation comes before the name is used, so a first write finds its table. Without
        // autoCreateTable nothing is made.
        if (config.autoCreateTable && !dynamicCreateTableWithType(*config.dynamicTableType, *config.dynamicTableID)) {
            MXP_WARNING(1, "[DBSchuler]create table failed [type]%@ [id]%@", *config.dynamicTableType,
                        *config.dynamicTableID);
            result->hasError = true;
            return result;
        }
        auto name = dynamicTableNameWithType(*config.dynamicTableType, *config.dynamicTableID);
        if (!name || name->empty()) {
            MXP_WARNING(1, "[DBSchuler] generate table name is nil");
            result->hasError = true;
            return result;
        }
        table = std::move(*name);
    } else if (config.tableName) {
        table = *config.tableName;
    } else {
        MXP_WARNING(1, "[DBSchuler] table name is nil");
        result->hasError = true;
        return result;
    }
    auto value = runStatement(config, table, result->hasError);
    // Called after the statement whatever its outcome, and before the sync below.
    ZQCIMDBTaskPreHandlerManager::sharedInstance().preHandleTask(&task, this);
    if (!value) {
        MXP_WARNING(1, "[DBSchuler] task result is nil");
        return result;
    }
    // The statement may have succeeded and still not be on disk. A failed sync turns a write's 1
    // into 0 but leaves hasError as it was; a query keeps what it read.
    if (config.sync && !sync()) {
        MXP_WARNING(1, "[DBSchuler] sync failed in execute task");
        // A write is answered as done only once it is on disk.
        if (config.taskType != ZQCDBTaskConfig::Query)
            *value = base::Value(int64_t{0});
    }
    result->dbResult = std::move(*value);
    return result;
}

// Runs members in order and goes on past one that gives no value, which also leaves no gap in the
// result. Unnamed results are listed in order and named ones share one dictionary at the end:
// members giving 1 and, under key "k", 5 merge to [1, {k: 5}].
std::shared_ptr<ZQCDBTaskResult> ZQCIMDB::executeBatch(const ZQCDBBatchTask& batch) {
    auto merged = base::Array::create(false);
    auto keyed = base::Dictionary::create();
    // The members reach the file together: the write count commits nothing
    // in between, only a member's own sync does.
    const bool outer = !holdingBatch_;
    holdingBatch_ = true;
    holdCommits(true);
    for (const auto& member : batch.batchTaskes) {
        if (auto single = std::dynamic_pointer_cast<ZQCDBTask>(member)) {
            auto result = executeSingle(*single);
            if (!result->dbResult)
                continue;
            const auto& key = single->dbConfig ? single->dbConfig->subOperationKey : std::nullopt;
            if (key && !key->empty())
                keyed->set(*key, result->dbResult);
            else
                merged->add(result->dbResult);
        } else if (auto inner = std::dynamic_pointer_cast<ZQCDBBatchTask>(member)) {
            // An inner batch adds its whole array as one nested element, or nothing if it does not
            // merge its own results.
            auto result = executeBatch(*inner);
            if (result->dbResult)
                merged->add(result->dbResult);
        }
    }
    // Only the outermost batch lets go. If an inner one did, the outer batch's remaining members
    // could be committed piece by piece.
    if (outer) {
        holdingBatch_ = false;
        holdCommits(false);
    }
    auto result = std::make_shared<ZQCDBTaskResult>();
    if (batch.mergeResult) {
        if (!keyed->empty())
            merged->add(base::Value(keyed));
        result->dbResult = base::Value(merged);
    }
    return result;
}
