// The IM database: its schema, the upgrades of files earlier versions left,
// how tasks become statements, and what a damaged file keeps: the next
// start, or the first read that meets the damage, puts a fresh file in its
// place with every message that could be read, keeps the damaged one aside
// and says how many rows it kept.
#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBManager.h"
#include "app/imstore/ZQCIMDBTaskPreHandler.h"
#include "app/imstore/ZQCIMService.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/support/AppTestHome.h"
#include "app/support/IMStoreTestDB.h"

#include "platform/base/FileManager.h"
#include "platform/base/SqliteDatabase.h"

#include "support/TestFiles.h"
#include "platform/base/Json.h"

#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <fstream>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Config = ZQCDBTaskConfig::Config;

// Works on ZQCIMDB directly, without the service or its scheduler. Statements go through the
// database under test and most checks through a second connection, which sees only what has been
// committed, so tests call sync before they look.
class IMDBTest : public testing::Test {
protected:
    // The manager of the pre-handlers is shared and keeps row estimates by group id. Tests use the
    // same id 5 over and over, so an estimate left from an earlier test would change when a trim
    // happens.
    void SetUp() override { ZQCIMDBTaskPreHandlerManager::sharedInstance().resetForTesting(); }

    std::filesystem::path file() const { return folder_.path() / "db.sqlite"; }

    // Makes the default tables itself, because no manager is involved here that would do it.
    std::shared_ptr<ZQCIMDB> open() {
        auto db = std::make_shared<ZQCIMDB>(file());
        db->createDefaultTables();
        return db;
    }

    // A second connection on the file, as the sqlite3 tool would read it.
    base::SqliteDatabase raw() { return base::SqliteDatabase::open(file()).value(); }

    std::vector<std::string> column(const std::string& sql) {
        auto db = raw();
        std::vector<std::string> values;
        auto statement = db.prepare(sql);
        if (!statement.ok()) {
            // ASSERT macros need a function returning void, so the helper records the failure and
            // returns what it has.
            ADD_FAILURE() << sql << ": " << statement.error().localizedDescription();
            return values;
        }
        while (statement.value().step().value())
            values.push_back(statement.value().columnText(0));
        return values;
    }
    // "name type default" of every column of a table.
    std::vector<std::string> columnsOf(const std::string& table) {
        auto db = raw();
        std::vector<std::string> columns;
        // In a row of table_info, field 1 is the name, 2 the declared type and 4 the default.
        auto prepared = db.prepare("PRAGMA table_info(\"" + table + "\")");
        if (!prepared.ok()) {
            ADD_FAILURE() << table << ": " << prepared.error().localizedDescription();
            return columns;
        }
        auto& statement = prepared.value();
        while (statement.step().value()) {
            std::string line = statement.columnText(1) + " " + statement.columnText(2);
            // A column without a default gets no third part, so "ext1 TEXT" differs from "gname
            // TEXT ''", whose default is an empty string.
            if (!statement.columnIsNull(4))
                line += " " + statement.columnText(4);
            columns.push_back(line);
        }
        return columns;
    }
    // SQLite makes indices of its own for primary keys and unique columns. They are left out so
    // that only those made by the code are compared.
    std::set<std::string> indexesOf(const std::string& table) {
        auto names = column("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='" + table +
                            "' AND name NOT LIKE 'sqlite_autoindex%'");
        return {names.begin(), names.end()};
    }

    // Runs the task at once on the calling thread, without delegate or user info, and gives back
    // its result.
    static std::shared_ptr<ZQCDBTaskResult> run(ZQCIMDB& db, Config config) {
        return db.executeTask(ZQCDBTask::dbTaskWithConfig(std::move(config), {}, nullptr));
    }

    zqtest::TempFolder folder_;
};

// Fixes the schema column by column, order and defaults included. Where only a count or the last
// columns are checked, a column added later still shows up as a changed size or a new back().
TEST_F(IMDBTest, AFreshFileHasTheSixTablesAtVersionOne) {
    auto db = open();
    EXPECT_EQ(column("PRAGMA user_version"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(
        columnsOf("zq_group_list"),
        (std::vector<std::string>{"gid BIGINT", "gname TEXT ''", "gportrait TEXT ''", "last_content TEXT ''",
                                  "last_content_time BIGINT -1", "last_msgid BIGINT -1", "gtype INTEGER -1",
                                  "unread_count INTEGER 0", "gstatus INTEGER -1", "last_msgtype INTEGER 1",
                                  "big_image BLOB", "uid BIGINT -1", "user_info BLOB", "ext1 TEXT", "ext2 BLOB"}));
    auto user = columnsOf("zq_user_list");
    ASSERT_EQ(user.size(), 19u);
    EXPECT_EQ(
        std::vector<std::string>(user.end() - 3, user.end()),
        (std::vector<std::string>{"read_last_id_in TEXT ''", "read_last_id_out TEXT ''", "friend_type INTEGER 1"}));
    auto forum = columnsOf("zq_forumuser_list");
    EXPECT_EQ(forum.back(), "user_type INTEGER 1");
    EXPECT_EQ(columnsOf("zq_group_news").size(), 9u);
    EXPECT_EQ(indexesOf("zq_group_news"), (std::set<std::string>{"msg_type"}));
    EXPECT_EQ(columnsOf("zq_newfriend_list").back(), "unread INTEGER 0");
    EXPECT_EQ(columnsOf("zq_contacts_list").size(), 11u);
    EXPECT_TRUE(column("SELECT name FROM sqlite_master WHERE name='zq_stranger_list'").empty());
    // Opening again changes nothing.
    db.reset();
    // An upgrade step that did not check for its column first would add it again or fail here.
    open();
    EXPECT_EQ(columnsOf("zq_forumuser_list").size(), forum.size());
}

TEST_F(IMDBTest, LegacyFilesAreUpgradedInPlace) {
    {
        // The inner scope closes this connection before the database under test opens the file.
        // The tables are cut down to a few columns, and the group-list row shows later what an
        // added column holds for old rows.
        auto db = raw();
        ASSERT_TRUE(db.exec("CREATE TABLE zq_group_list (gid BIGINT PRIMARY KEY, gtype INTEGER DEFAULT -1)").ok());
        ASSERT_TRUE(db.exec("INSERT INTO zq_group_list (gid, gtype) VALUES (5, 2)").ok());
        ASSERT_TRUE(db.exec("CREATE TABLE zq_forumuser_list (uid BIGINT PRIMARY KEY, uname TEXT)").ok());
        ASSERT_TRUE(
            db.exec("CREATE TABLE zq_groupmsg_5 (msgid BIGINT PRIMARY KEY, content TEXT, msgtype INTEGER)").ok());
        ASSERT_TRUE(db.exec("INSERT INTO zq_groupmsg_5 (msgid, content) VALUES (700, 'old')").ok());
        ASSERT_TRUE(
            db.exec("CREATE TABLE zq_groupmsg_6 (msgid BIGINT PRIMARY KEY, content TEXT, msgtype INTEGER)").ok());
    }
    auto db = open();
    EXPECT_EQ(columnsOf("zq_group_list").back(), "last_msgtype INTEGER 1");
    // The old row was written before the column existed, so it can only get 1 from the default of
    // the added column.
    EXPECT_EQ(column("SELECT last_msgtype FROM zq_group_list"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(columnsOf("zq_forumuser_list").back(), "user_type INTEGER 1");

    // The first write to an old group table adds recordId from msgid and
    // indexes it; each table gets indices of its own.
    for (const char* group : {"5", "6"}) {
        // The condition matches on recordId, a column the old table does not have yet, so the
        // table has to be upgraded before this statement runs.
        auto row = zqtest::dict({{"msgid", 800}, {"recordId", 800}, {"content", "new"}});
        auto result = run(*db, ZQCDBTaskConfig::insertOrUpdateConfigDynamicTableType(
                                   "group", group, row, zqtest::dict({{"recordId", 800}})));
        EXPECT_EQ(result->dbResult, base::Value(1));
        EXPECT_FALSE(result->hasError);
    }
    db->sync();
    for (const char* group : {"5", "6"}) {
        const std::string table = std::string("zq_groupmsg_") + group;
        // Index names are unique in the whole SQLite file, not per table. Without the table's name
        // in them the second group's indices would clash with the first's, which is why two old
        // tables are upgraded.
        EXPECT_EQ(indexesOf(table), (std::set<std::string>{table + "_recordId", table + "_msgtype"}));
    }
    // Message 700 was stored without a recordId, and its msgid was copied over. Otherwise later
    // updates by record id would not find it.
    EXPECT_EQ(column("SELECT recordId FROM zq_groupmsg_5 ORDER BY msgid"), (std::vector<std::string>{"700", "800"}));
    // Tables made today get no index.
    run(*db,
        ZQCDBTaskConfig::insertConfigDynamicTableType("group", "7", zqtest::dict({{"msgid", 1}, {"recordId", 1}})));
    db->sync();
    EXPECT_TRUE(indexesOf("zq_groupmsg_7").empty());
}

// Table names cannot be bound as parameters, so the id becomes part of the statement's text and
// only plain digits may pass. 19 digits are accepted, while 20 digits, an empty id, a minus sign,
// quotes and an unknown kind are refused.
TEST_F(IMDBTest, MessageTablesAreNamedOnlyFromDecimalIds) {
    auto db = open();
    struct Case {
        const char* kind;
        std::string id;
        std::optional<std::string> name;
    };
    const Case kCases[] = {
        {"group", "12", "zq_groupmsg_12"},
        {"user", "12", "zq_usermsg_12"},
        {"forum", "12", "zq_forumusermsg_12"},
        {"group", "1234567890123456789", "zq_groupmsg_1234567890123456789"},
        {"group", "12345678901234567890", std::nullopt},
        {"group", "", std::nullopt},
        {"user", "1; DROP TABLE zq_user_list", std::nullopt},
        {"user", "1\" OR \"1", std::nullopt},
        {"forum", "-5", std::nullopt},
        {"room", "12", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.id);
        EXPECT_EQ(db->dynamicTableNameWithType(c.kind, c.id), c.name);
        // Naming, creating and inserting must agree on what is refused. An insert that got past
        // the check would show up as a missing error.
        EXPECT_EQ(db->dynamicCreateTableWithType(c.kind, c.id), c.name.has_value());
        auto result = run(*db, ZQCDBTaskConfig::insertConfigDynamicTableType(
                                   c.kind, c.id, zqtest::dict({{"msgid", 1}, {"recordId", 1}})));
        EXPECT_EQ(result->hasError, !c.name);
        EXPECT_EQ(result->dbResult, c.name ? base::Value(1) : base::Value());
    }
    db->sync();
    // The list table named in the DROP id is still there with its 19 columns.
    EXPECT_EQ(columnsOf("zq_user_list").size(), 19u);
    // The set holds short keys, not table names: a bare id for a group, usr before a user's and
    // fusr before a forum account's. Id 12 exists in three kinds, so without the prefixes the keys
    // would collide.
    EXPECT_EQ(db->existsTable(), (std::set<std::string>{"12", "usr12", "fusr12", "1234567890123456789"}));
}

TEST_F(IMDBTest, EachTaskAndQueryTypeRunsItsStatement) {
    auto db = open();
    // Groups 1 and 2 get gtype 2 and group 3 gets 6. The queries below ask for gtype 2, so a lost
    // condition would show as a third row or a count of 3.
    for (int id : {1, 2, 3})
        run(*db, ZQCDBTaskConfig::insertConfigTableName("zq_group_list",
                                                        zqtest::dict({{"gid", id}, {"gtype", id == 3 ? 6 : 2}})));
    auto query = [](uint64_t queryType, base::Value order = {}, int32_t direction = 0, int32_t limit = 0) {
        return ZQCDBTaskConfig::queryConfigTableName("zq_group_list", queryType, std::vector<std::string>{"gid"}, limit,
                                                     std::nullopt, direction, std::move(order),
                                                     zqtest::dict({{"gtype", 2}}));
    };
    auto unsupported = query(7);
    auto badType = ZQCDBTaskConfig::insertConfigTableName("zq_group_list", zqtest::dict({{"gid", 9}}));
    // The config is a valid insert apart from the task type, so the error can only come from the
    // unknown type.
    badType->taskType = 5;
    auto noValues = ZQCDBTaskConfig::updateConfigTableName("zq_group_list", nullptr, nullptr);
    struct Case {
        const char* name;
        Config config;
        const char* result; // the result as JSON, "none" for nothing
        bool hasError;
    };
    // The cases run in this order on one table and build on each other. Group 4 is inserted by the
    // insert-or-update case, met again as an existing key, which changes 0 rows without being an
    // error, and then deleted.
    const Case kCases[] = {
        {"rows ascending", query(ZQCDBTaskConfig::Rows, base::Value("gid"), 0), R"([{"gid":1},{"gid":2}])", false},
        {"rows descending, limit", query(ZQCDBTaskConfig::Rows, base::Value("gid"), 1, 1), R"([{"gid":2}])", false},
        {"order 2 ascends", query(ZQCDBTaskConfig::Rows, base::Value("gid"), 2), R"([{"gid":1},{"gid":2}])", false},
        {"count", query(ZQCDBTaskConfig::Count), "2", false},
        {"exists", query(ZQCDBTaskConfig::Exists), "1", false},
        {"query type 3", query(3), "none", false},
        {"query type 7", unsupported, "none", true},
        {"update",
         ZQCDBTaskConfig::updateConfigTableName("zq_group_list", zqtest::dict({{"unread_count+", 2}}),
                                                zqtest::dict({{"gid", 1}})),
         "1", false},
        {"insert or update (update)",
         ZQCDBTaskConfig::insertOrUpdateConfigTableName("zq_group_list", zqtest::dict({{"gname", "g"}}),
                                                        zqtest::dict({{"gid", 2}})),
         "1", false},
        {"insert or update (insert)",
         ZQCDBTaskConfig::insertOrUpdateConfigTableName("zq_group_list", zqtest::dict({{"gid", 4}}),
                                                        zqtest::dict({{"gid", 4}})),
         "1", false},
        {"insert of an existing key",
         ZQCDBTaskConfig::insertConfigTableName("zq_group_list", zqtest::dict({{"gid", 4}})), "0", false},
        {"update without values", noValues, "none", true},
        {"delete", ZQCDBTaskConfig::deleteConfigTableName("zq_group_list", zqtest::dict({{"gid", 4}})), "1", false},
        {"task type 5", badType, "none", true},
        {"a table that is not there",
         ZQCDBTaskConfig::queryConfigTableName("zq_missing", 0, std::nullopt, 0, std::nullopt, 0, base::Value(),
                                               nullptr),
         "none", true},
        {"a conversation never written",
         ZQCDBTaskConfig::queryConfigDynamicTableType("group", "99", 0, std::nullopt, 0, std::nullopt, 0, base::Value(),
                                                      nullptr),
         "[]", false},
        {"its count",
         ZQCDBTaskConfig::queryConfigDynamicTableType("group", "99", 1, std::nullopt, 0, std::nullopt, 0, base::Value(),
                                                      nullptr),
         "0", false},
        {"unknown kind with create",
         ZQCDBTaskConfig::insertConfigDynamicTableType("room", "5", zqtest::dict({{"msgid", 1}})), "none", true},
        {"unknown kind without create", ZQCDBTaskConfig::deleteConfigDynamicTableType("room", "5", nullptr), "none",
         true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto result = run(*db, c.config);
        // Even a refused task gives back a result object; the failure is in hasError, not in a
        // null pointer.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->hasError, c.hasError);
        // No result and an error are separate things: query type 3 gives no result and no error,
        // so both fields are checked for each case.
        if (std::string(c.result) == "none")
            EXPECT_FALSE(result->dbResult);
        else
            EXPECT_EQ(result->dbResult, base::Json::parse(c.result));
    }
    // Reading a conversation never written made no table.
    EXPECT_FALSE(db->existsTable().contains("99"));
    db->sync();
    // The plus sign at the end of the key "unread_count+" asks for an addition. The column starts
    // at its default 0, and the single update adds 2.
    EXPECT_EQ(column("SELECT unread_count FROM zq_group_list WHERE gid = 1"), (std::vector<std::string>{"2"}));
}

TEST_F(IMDBTest, BatchesMergeTheirResultsAndReachTheFileTogether) {
    auto db = open();
    // Wraps each config in a task of its own. The flag decides whether the batch hands back the
    // results of its parts or only whether it failed.
    auto make = [](std::vector<Config> configs, bool merge) {
        auto batch = std::make_shared<ZQCDBBatchTask>();
        batch->mergeResult = merge;
        for (auto& config : configs)
            batch->batchTaskes.push_back(ZQCDBTask::dbTaskWithConfig(std::move(config), {}, nullptr));
        return batch;
    };
    auto counted = ZQCDBTaskConfig::queryConfigTableName("zq_group_list", ZQCDBTaskConfig::Count, std::nullopt, 0,
                                                         std::nullopt, 0, base::Value(), nullptr);
    // With a key of its own, the result comes back in a dictionary under that key, not as a bare
    // number.
    counted->subOperationKey = "count";
    auto insert = [](int id) {
        return ZQCDBTaskConfig::insertConfigTableName("zq_group_list", zqtest::dict({{"gid", id}}));
    };
    auto merged = db->executeTask(make({insert(1), counted, insert(2)}, true));
    EXPECT_FALSE(merged->hasError);
    // The count ran second and saw only group 1, hence 1. In the merged array the plain results
    // come first and the keyed ones are gathered in one dictionary at the end, so position does
    // not follow the order of execution.
    EXPECT_EQ(merged->dbResult, base::Json::parse(R"([1,1,{"count":1}])"));
    auto plain = db->executeTask(make({insert(3)}, false));
    EXPECT_FALSE(plain->dbResult);
    EXPECT_FALSE(plain->hasError);

    // Past the write count, well after the last commit, the rows of one
    // batch still commit as one: none is committed before its last.
    zqtest::VirtualTime time;
    db->sync();
    // Now both the time since the last commit and, during the batch, the number of writes are past
    // their limits. A check after each single row would commit halfway through.
    time.advance(ZQCBaseDB::kCommitSpacing + 1);
    std::vector<Config> many;
    for (int id = 100; id < 100 + ZQCBaseDB::kCommitWrites * 2; ++id)
        many.push_back(insert(id));
    db->executeTask(make(many, false));
    // The transaction is still open after twice the write limit, so the batch was not cut into
    // several commits.
    EXPECT_TRUE(db->inTransaction());
    EXPECT_GE(db->writeTimes(), ZQCBaseDB::kCommitWrites * 2);
    db->sync();
    // Three rows come from the batches above, groups 1, 2 and 3; the rest is the large batch.
    EXPECT_EQ(column("SELECT count(*) FROM zq_group_list"),
              (std::vector<std::string>{std::to_string(3 + ZQCBaseDB::kCommitWrites * 2)}));
}

TEST_F(IMDBTest, AFileDamagedUnderTheConnectionGetsItsMessageTablesAgain) {
    auto db = open();
    auto save = [&](int64_t id) {
        return run(*db, ZQCDBTaskConfig::insertConfigDynamicTableType("group", "5",
                                                                      zqtest::dict({{"msgid", id}, {"recordId", id}})))
            ->dbResult;
    };
    // The insert has to create the table first, after which the open database knows it exists.
    // That knowledge is out of date once a fresh file takes the old one's place.
    ASSERT_EQ(save(1), base::Value(1));
    db->sync();
    {
        // Opening for reading and writing keeps the rest of the file. Only the first 26 bytes
        // change, which covers the signature SQLite checks at the start of a database.
        std::fstream damaged(file(), std::ios::in | std::ios::out | std::ios::binary);
        damaged.write("not a database, not at all", 26);
    }
    // The write that finds the damage may fail; the fresh file then takes
    // the conversation's table again.
    save(2);
    EXPECT_EQ(save(3), base::Value(1));
    db->sync();
    // Asks for message 3 alone, because the test leaves open whether 1 and 2 came through.
    EXPECT_EQ(column("SELECT msgid FROM zq_groupmsg_5 WHERE msgid = 3"), (std::vector<std::string>{"3"}));
}

// A fixed statement (the trim's, the table check's) that meets a damaged page
// is damage as any other statement's: the file is salvaged and the
// statement answers from the fresh one, never as "nothing there".
TEST_F(IMDBTest, AFixedStatementThatMeetsDamageIsRecoveredLikeAnyOther) {
    {
        auto db = open();
        // Contents of 300 characters spread the table over several pages, so that losing one page
        // loses some rows and not the whole table.
        for (int64_t id = 1; id <= 200; ++id)
            ASSERT_EQ(run(*db, ZQCDBTaskConfig::insertConfigDynamicTableType(
                                   "group", "5",
                                   zqtest::dict({{"msgid", id}, {"recordId", id}, {"content", std::string(300, 'c')}})))
                          ->dbResult,
                      base::Value(1));
        db->sync();
    }
    zqtest::everyDatabaseDamage()[3].damage(file());
    // The damage is picked by position, so the name is checked in case the list is ever reordered.
    ASSERT_STREQ(zqtest::everyDatabaseDamage()[3].name, "last page zeroed");

    auto db = open();
    // Opening does not read the damaged page, so nothing has been noticed yet.
    EXPECT_FALSE(db->recovery());
    // Counting by the length of the content makes SQLite visit each row's page, which is how this
    // read comes upon the zeroed one.
    auto kept = db->firstValueOf("SELECT count(*) FROM zq_groupmsg_5 WHERE length(content) = 300");
    ASSERT_TRUE(db->recovery());
    ASSERT_TRUE(kept);
    // No other table holds rows, so what the salvage says it kept must equal the count from the
    // fresh file.
    EXPECT_EQ(kept->int64Value(), db->recovery()->salvaged.rowsKept);
    // A result of 0 or an error would mean the damage was taken for an empty table. Fewer than 200
    // shows a page was really lost, more than 150 that the others were carried over.
    EXPECT_GT(kept->int64Value(), 150);
    EXPECT_LT(kept->int64Value(), 200);
}

TEST_F(IMDBTest, ASyncTaskIsAnsweredOnlyOnceItsRowIsOnDisk) {
    auto db = open();
    auto save = ZQCDBTaskConfig::insertOrUpdateConfigDynamicTableType(
        "user", "7", zqtest::dict({{"msgid", 100}, {"recordId", 100}, {"content", "hi"}}),
        zqtest::dict({{"recordId", 100}}));
    // Writes are otherwise gathered in a transaction and committed later. This flag makes the task
    // commit before its result is returned.
    save->sync = true;
    auto result = run(*db, save);
    EXPECT_EQ(result->dbResult, base::Value(1));
    // Seen by another connection without any further commit.
    EXPECT_EQ(column("SELECT content FROM zq_usermsg_7"), (std::vector<std::string>{"hi"}));
}

// Follows the group trim through its limits. More than 1,500 counted rows are cut down to the
// newest 1,001, and counting happens only when the handler's own estimate is missing or above the
// limit, so most writes need no count.
TEST_F(IMDBTest, GroupTablesKeepTheirNewestMessages) {
    auto db = open();
    auto& manager = ZQCIMDBTaskPreHandlerManager::sharedInstance();
    auto handler = std::dynamic_pointer_cast<ZQCIMDBTaskGroupMsgPreHandler>(
        manager.handlerOfType(ZQCIMDBTaskPreHandlerFactory::GroupMsg));
    ASSERT_TRUE(handler);
    auto save = [&](const char* group, int64_t msgid) {
        return run(*db, ZQCDBTaskConfig::insertOrUpdateConfigDynamicTableType(
                            group, "5", zqtest::dict({{"msgid", msgid}, {"recordId", msgid}}),
                            zqtest::dict({{"recordId", msgid}})));
    };
    // 1,500 rows written without the trim (as a file of an earlier run).
    ASSERT_TRUE(db->createGroupMsgTable(std::string("5")));
    // Inserting straight into the table goes past the pre-handler, so it has no estimate for group
    // 5 and must count at the next task.
    for (int64_t id = 1; id <= 1500; ++id)
        ASSERT_TRUE(db->insertNewRowInTable("zq_groupmsg_5", *zqtest::dict({{"msgid", id}, {"recordId", id}})));
    // An update of an existing row is a write too: 1,500 rows are kept.
    save("group", 1500);
    EXPECT_EQ(db->getCountInTable("zq_groupmsg_5", base::Dictionary()), 1500);
    // The estimate is the counted rows plus one. It goes up although the write replaced row 1500
    // and added none, so it can run ahead of the real number but a recount corrects it.
    EXPECT_EQ(handler->msgCountDict().at("5"), 1501);
    // The 1,501st row: the next write recounts and keeps the newest 1,001.
    save("group", 1501);
    EXPECT_EQ(db->getCountInTable("zq_groupmsg_5", base::Dictionary()), 1001);
    db->sync();
    // Messages 501 to 1501 are left, which is 1,001 rows. The trim goes by msgid, from the lowest
    // up.
    EXPECT_EQ(column("SELECT min(msgid) FROM zq_groupmsg_5"), (std::vector<std::string>{"501"}));
    // 1,501 rows were counted before the cut, plus one. The estimate is not lowered by the trim
    // itself.
    EXPECT_EQ(handler->msgCountDict().at("5"), 1502);
    // After a trim the estimate is above the limit: the next write recounts.
    save("group", 1502);
    // The recount finds the 1,001 kept rows and the new one, 1,002, and adds one. That is below
    // the limit, so nothing is cut this time.
    EXPECT_EQ(handler->msgCountDict().at("5"), 1003);
    // Private chats are never trimmed.
    ASSERT_TRUE(db->createUserMsgTable(std::string("5")));
    for (int64_t id = 1; id <= 1502; ++id)
        db->insertNewRowInTable("zq_usermsg_5", *zqtest::dict({{"msgid", id}, {"recordId", id}}));
    save("user", 1503);
    // 1,502 rows and the saved one: past the group limit, yet still complete.
    EXPECT_EQ(db->getCountInTable("zq_usermsg_5", base::Dictionary()), 1503);
}

} // namespace

namespace im_db_salvage_test {

namespace fs = std::filesystem;

// Group 1001 holds the messages only this device has (failed, and still
// sending) and sits early in the file; groups 1002 to 1008 hold 48 delivered
// messages each, of lengths that vary so pages hold different numbers: 342
// in all, on about 80 pages, the middle one and the last holding messages.
constexpr int kGroups = 7;
constexpr int kPerGroup = 48;
// Half of them are failed and half still sending. The server has no copy to pull again, so these
// are the ones a salvage must not lose.
constexpr int kLocalOnly = 6;
constexpr int kMessages = kLocalOnly + kGroups * kPerGroup;

// The text follows from the id alone, so a message read back can be checked whole without keeping
// a list. Id 1 gives "m1:" and 30 + 53 = 83 times the letter b; the filling is between 30 and 929
// characters long.
std::string contentOf(int64_t msgid) {
    return "m" + std::to_string(msgid) + ":" +
           std::string(static_cast<size_t>(30 + msgid * 53 % 900), 'a' + msgid % 26);
}

// Goes through the service and its scheduler as the app does, from filling the file over damaging
// it to reading it back. Calls are queued, so helpers run the virtual loop before they look at an
// answer.
class IMDBSalvageTest : public testing::Test {
protected:
    void SetUp() override { ZQCIMService::sharedInstance()->resetForTesting(); }
    // The manager is shared and would otherwise hold a database whose temporary folder is removed
    // with the fixture.
    void TearDown() override { ZQCIMDBManager::sharedInstance()->setNewDBInstance(nullptr); }

    fs::path file() const { return folder_.path() / "db.sqlite"; }

    // Opens the file as a start does, the scheduler making its tables.
    std::shared_ptr<ZQCIMDB> open() {
        auto db = std::make_shared<ZQCIMDB>(file());
        ZQCIMDBManager::sharedInstance()->setNewDBInstance(db);
        return db;
    }
    void close() {
        ZQCIMDBManager::sharedInstance()->setNewDBInstance(nullptr);
        // Runs what was still queued after the manager has let go of the database, so nothing is
        // left over for the next one that is opened.
        time_.runUntilIdle();
    }

    // Only queues the write. The record id equals the msgid, so each message has a row of its own,
    // and the answers are collected but not looked at.
    void save(const std::string& group, int64_t msgid, int64_t state) {
        ZQCIMService::sharedInstance()->saveMsgToGroup(
            group,
            zqtest::dict({{"msgid", msgid}, {"recordId", msgid}, {"content", contentOf(msgid)}, {"msg_state", state}}),
            answers_, nullptr);
    }

    // The messages, and each group's pull cursor at its newest message.
    void fillAndClose() {
        open();
        // Odd ids are failed and even ones still sending, a pattern the test checks again after
        // the salvage.
        for (int64_t i = 1; i <= kLocalOnly; ++i)
            save("1001", i, i % 2 ? ZQCIMMsgItem::kStatusFailed : ZQCIMMsgItem::kStatusSending);
        ZQCIMService::sharedInstance()->saveInfoToGroupList(
            zqtest::dict({{"gid", "1001"}, {"gtype", 2}, {"last_msgid", kLocalOnly}}), answers_, nullptr);
        for (int group = 0; group < kGroups; ++group) {
            for (int i = 0; i < kPerGroup; ++i) {
                // Group 0 of the loop is 1002 with messages 2000 to 2047, group 6 is 1008 with
                // 8000 to 8047. A message's id divided by 1000 therefore tells its group, which
                // the cursor check makes use of.
                const int64_t msgid = (group + 2) * 1000 + i;
                save(std::to_string(1000 + group + 2), msgid, ZQCIMMsgItem::kStatusDelivered);
            }
            ZQCIMService::sharedInstance()->saveInfoToGroupList(
                zqtest::dict({{"gid", std::to_string(1000 + group + 2)},
                              {"gtype", 2},
                              {"last_msgid", (group + 2) * 1000 + kPerGroup - 1}}),
                answers_, nullptr);
        }
        time_.runUntilIdle();
        // The queued saves have to run first and be committed second. Without either step the
        // damage would hit a file that does not hold the full 342 messages.
        ZQCIMDBManager::sharedInstance()->sync();
        close();
    }

    // The group's pull cursor; nothing without its row.
    std::optional<int64_t> cursorOf(int64_t group) {
        auto answers = std::make_shared<zqtest::IMAnswers>();
        ZQCIMService::sharedInstance()->getGroupInGroupList(zqtest::dict({{"gid", std::to_string(group)}}), answers,
                                                            nullptr);
        time_.runUntilIdle();
        auto row = answers->last.dictionary();
        // A missing row and a missing column both give nothing, which differs from a cursor of 0.
        if (!row || !row->find("last_msgid"))
            return std::nullopt;
        return row->get("last_msgid").int64Value();
    }

    // Every message of every group, by id, each checked whole.
    std::map<int64_t, int32_t> readAll() {
        std::map<int64_t, int32_t> states;
        // Covers 1001 to 1008, one more than kGroups because of the group with the local messages.
        for (int group = 1; group <= kGroups + 1; ++group) {
            auto answers = std::make_shared<zqtest::IMAnswers>();
            ZQCIMService::sharedInstance()->getMsgInGroup(std::to_string(1000 + group), std::string("-1"), 0, answers,
                                                          nullptr);
            time_.runUntilIdle();
            auto list = answers->last.array();
            // A group whose messages are lost must still answer with a list, if an empty one.
            // Having no array means that the read itself failed.
            EXPECT_TRUE(list) << "group " << 1000 + group << " was read";
            if (!list)
                continue;
            for (const auto& entry : *list) {
                auto message = entry.objectAs<ZQCIMMsgItem>();
                EXPECT_TRUE(message && message->msgId && message->content);
                if (!message || !message->msgId || !message->content)
                    continue;
                const int64_t msgid = std::stoll(*message->msgId);
                EXPECT_EQ(*message->content, contentOf(msgid)) << "message " << msgid << " is whole";
                // The map holds one entry per id, so a message salvaged twice would count once
                // here, and the comparison with the number of kept rows would then fail.
                states[msgid] = message->sendingStatus;
            }
        }
        return states;
    }

    zqtest::AppTestHome home_;
    // A member only so that the call happens while the fixture is built: after the home folder is
    // set up and before the clock and the database folder.
    bool quiet_ = zqtest::quietIMDBListener();
    zqtest::VirtualTime time_;
    zqtest::TempFolder folder_;
    std::shared_ptr<zqtest::IMAnswers> answers_ = std::make_shared<zqtest::IMAnswers>();
};

TEST_F(IMDBSalvageTest, EachDamageKeepsEveryMessageThatStillReads) {
    struct Case {
        const char* damage;
        // Bounds on the messages that still read. Cutting the file in half must leave 85 to 256 of
        // the 342, and one lost page 302 to 341, so both losing too much and failing to do any
        // damage are caught.
        int fewest;
        int most;
        // Also stands for the group list, which survives in the same cases. Only random bytes
        // leave neither.
        bool localOnlyKept;
    };
    // A page holds 4 to 40 messages.
    const Case kCases[] = {
        {"header overwritten", kMessages, kMessages, true},
        {"cut in half", kMessages / 4, kMessages * 3 / 4, true},
        {"a middle page overwritten", kMessages - 40, kMessages - 1, true},
        {"last page zeroed", kMessages - 40, kMessages - 1, true},
        {"random bytes", 0, 0, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.damage);
        // Each case starts in an empty folder. This also keeps the name of the set-aside file at
        // db-damaged-1, since one left from the case before would be in its way.
        for (const auto& name : base::FileManager::contentsOfDirectory(folder_.path()).ensureOk())
            ASSERT_TRUE(base::FileManager::remove(folder_.path() / name));
        fillAndClose();
        for (const auto& damage : zqtest::everyDatabaseDamage())
            if (std::string(damage.name) == c.damage)
                damage.damage(file());

        // Captures over both the opening and the reading, because a bad header is met at the start
        // and a bad page perhaps only when its messages are read.
        testing::internal::CaptureStderr();
        auto db = open();
        const auto states = readAll();
        const std::string said = testing::internal::GetCapturedStderr();

        // Said at the start or at the first read that met it, not later.
        ASSERT_TRUE(db->recovery()) << said;
        EXPECT_EQ(db->recovery()->keptAt, folder_.path() / "db-damaged-1.sqlite");
        EXPECT_TRUE(fs::exists(db->recovery()->keptAt));
        EXPECT_NE(said.find("db.sqlite is damaged"), std::string::npos) << said;
        // The messages and the groups' rows of the list (on a page of their own).
        const int64_t rows = static_cast<int64_t>(states.size()) + (c.localOnlyKept ? kGroups + 1 : 0);
        EXPECT_NE(said.find("kept " + std::to_string(rows) + " row"), std::string::npos) << said;
        EXPECT_EQ(db->recovery()->salvaged.rowsKept, rows);
        EXPECT_GE(static_cast<int>(states.size()), c.fewest);
        EXPECT_LE(static_cast<int>(states.size()), c.most);
        // A group whose newest messages were lost is pulled again from its
        // newest kept one.
        for (int64_t group = 1001; group <= 1001 + kGroups; ++group) {
            int64_t newest = 0;
            // Ids 1 to 6 give 0 when divided by 1000, so group 1001 needs the second condition.
            for (const auto& [msgid, state] : states)
                if (msgid / 1000 == group - 1000 || (group == 1001 && msgid <= kLocalOnly))
                    newest = std::max(newest, msgid);
            // Random bytes keep no group list either.
            if (c.localOnlyKept) {
                // A cursor left at the old end would make the lost messages look already pulled.
                // If group 1008 kept messages only up to 8039, its cursor must go back from 8047
                // to 8039, and to 0 when none are left.
                EXPECT_EQ(cursorOf(group), newest) << "group " << group;
            }
        }
        for (int64_t i = 1; i <= kLocalOnly; ++i) {
            EXPECT_EQ(states.contains(i), c.localOnlyKept) << "local message " << i;
            if (states.contains(i)) {
                // The state must come through as well as the text: a failed message that came back
                // as delivered would no longer show as unsent.
                EXPECT_EQ(states.at(i), i % 2 ? ZQCIMMsgItem::kStatusFailed : ZQCIMMsgItem::kStatusSending);
            }
        }

        // The store goes on in the fresh file, and the next start finds it
        // sound.
        save("1002", 9999, ZQCIMMsgItem::kStatusDelivered);
        // The new message is written and committed before the close, so the next start has to find
        // it in the fresh file.
        time_.runUntilIdle();
        ZQCIMDBManager::sharedInstance()->sync();
        close();
        db = open();
        // The salvaged messages and the one saved since. Opening the fresh file must not start
        // another recovery, which would show that the damage had been carried along.
        EXPECT_EQ(readAll().size(), states.size() + 1);
        EXPECT_FALSE(db->recovery());
        close();
    }
}

} // namespace im_db_salvage_test
