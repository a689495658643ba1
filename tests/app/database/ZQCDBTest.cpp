/*
 * Runs ZQCDB against a real SQLite file in a temporary folder and checks tables, upgrade, row
 * rules and blob conversion. Rows are written and read through ZQCDB, which returns success as a
 * bool and fills rows through a reference. The schema and the user version are read through a
 * second connection to the same file, so those checks see what the file holds and not what the
 * object under test remembers.
 */
#include "app/database/ZQCDB.h"

#include "support/TestFiles.h"
#include "support/VirtualTime.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using zqtest::dict;

// The CREATE statements SQLite keeps, by table.
std::map<std::string, std::string> schemaOf(const std::filesystem::path& path) {
    auto db = base::SqliteDatabase::open(path).value();
    // SQLite keeps the text of a CREATE statement as it was written, so even the spacing of the
    // column lists counts. The type filter leaves out the index that SQLite makes by itself for a
    // BIGINT primary key.
    auto statement = db.prepare("SELECT name, sql FROM sqlite_master WHERE type = 'table'").value();
    std::map<std::string, std::string> tables;
    while (statement.step().value())
        tables[statement.columnText(0)] = statement.columnText(1);
    return tables;
}

// GoogleTest builds a new fixture for each test, so no test sees another's file.
class ZQCDBTest : public testing::Test {
protected:
    std::filesystem::path path() const { return folder_.path() / "db.sqlite"; }

    zqtest::VirtualTime time_;
    zqtest::TempFolder folder_;
};

TEST_F(ZQCDBTest, ANewFileHoldsTheExactTablesAtVersionOne) {
    auto db = ZQCDB::open(path());
    auto create = [](const char* table, const char* columns) {
        return std::string("CREATE TABLE ") + table + " (" + columns + ")";
    };
    std::map<std::string, std::string> expected = {
        {"ZQCLogin", create("ZQCLogin", ZQCDB::kLoginColumns)},
        {"ZQCForumDraft", create("ZQCForumDraft", ZQCDB::kForumDraftColumns)},
        {"zqc_shortCon_to_longCon", create("zqc_shortCon_to_longCon", ZQCDB::kShortToLongColumns)},
    };
    // Whole maps are compared, so a table created too early fails this as surely as a missing one.
    EXPECT_EQ(schemaOf(path()), expected);
    EXPECT_EQ(base::SqliteDatabase::open(path()).value().userVersion().value(), 1);
    // The expected statements are made from the same constants as the tables, so they would follow
    // a changed constant unnoticed. This literal pins the login columns themselves.
    EXPECT_EQ(std::string(ZQCDB::kLoginColumns),
              "UID BIGINT PRIMARY KEY, UNAME TEXT DEFAULT '',USERINFO BLOB, NXUSS TEXT DEFAULT '', PTOKEN TEXT "
              "DEFAULT '', ZQS TEXT DEFAULT '', VALID INTEGER DEFAULT 1, CURRENT INTEGER DEFAULT 0");

    // The purchase tables appear with their first use, gift states likewise.
    ZQCBaseDB::Rows rows;
    // Reading is enough to create these tables, and a read that finds no rows still succeeds.
    EXPECT_TRUE(db->getRowInPMem(base::Dictionary(), rows));
    EXPECT_TRUE(db->getRowInGiftPay(base::Dictionary(), rows));
    EXPECT_TRUE(db->getRowInGiftStatus(base::Dictionary(), rows));
    // Comes before the second connection reads the schema again.
    db->sync();
    expected["zq_p_mem"] = create("zq_p_mem", ZQCDB::kPMemColumns);
    expected["zq_gift_pay"] = create("zq_gift_pay", ZQCDB::kGiftPayColumns);
    expected["zq_gift_send_state"] = create("zq_gift_send_state", ZQCDB::kGiftSendStateColumns);
    EXPECT_EQ(schemaOf(path()), expected);
}

TEST_F(ZQCDBTest, AnOlderLoginTableGainsUserInfoOnce) {
    {
        // The inner block closes this connection before ZQCDB opens the file. The table lacks
        // USERINFO, and version 0 marks the file as not yet upgraded.
        auto old = base::SqliteDatabase::open(path()).value();
        ASSERT_TRUE(old.exec("CREATE TABLE ZQCLogin (UID BIGINT PRIMARY KEY, UNAME TEXT DEFAULT '', NXUSS TEXT "
                             "DEFAULT '', PTOKEN TEXT DEFAULT '', ZQS TEXT DEFAULT '', VALID INTEGER DEFAULT 1, "
                             "CURRENT INTEGER DEFAULT 0); INSERT INTO ZQCLogin (UID, UNAME) VALUES (7, 'old');"
                             "PRAGMA user_version = 0;")
                        .ok());
    }
    // The first pass adds the column; the second opens an upgraded file, where adding it again
    // would fail, since SQLite refuses a duplicate column name. Row 7 must survive both.
    for (int open = 0; open < 2; ++open) {
        auto db = ZQCDB::open(path());
        ZQCBaseDB::Row row;
        ASSERT_TRUE(db->getRowInLoginWithCondition(*dict({{"UID", "7"}}), row));
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->contains("USERINFO"));
        EXPECT_EQ(row->get("UNAME"), base::Value("old"));
    }
    EXPECT_EQ(base::SqliteDatabase::open(path()).value().userVersion().value(), 1);
}

TEST_F(ZQCDBTest, FailureCountsOfTheLongConnection) {
    auto db = ZQCDB::open(path());
    // Reads the whole table and compares commands as numbers, so it finds a row whether its
    // command was written as text or as a number. Gives a null row if none matches.
    auto rowOf = [&](const char* cmd) {
        ZQCBaseDB::Rows rows;
        db->getMultiRowsInShortToLongConfigTableWithRetResult(rows);
        for (const auto& row : rows) {
            if (row->get("cmd").int64Value() == std::stoll(cmd))
                return row;
        }
        return ZQCBaseDB::Row();
    };
    // No row exists yet, so the + key has nothing to add to and its value is stored as the first
    // count, 1.
    ASSERT_TRUE(db->addAndUpdateRowInShortToLongConfigTable(
        *dict({{"cmd", "302001"}, {"failed_count+", "1"}, {"last_failed_time", "1700000000.500000"}})));
    // The call must leave no transaction open behind it.
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(rowOf("302001")->get("failed_count"), base::Value(1));
    EXPECT_EQ(rowOf("302001")->get("last_failed_time"), base::Value(1700000000.5));
    // The number 302001 reaches the row made with the text "302001", and the + key now adds: 1 + 1
    // = 2.
    ASSERT_TRUE(db->addAndUpdateRowInShortToLongConfigTable(
        *dict({{"cmd", 302001}, {"failed_count+", "1"}, {"last_failed_time", "1700000001.000000"}})));
    EXPECT_EQ(rowOf("302001")->get("failed_count"), base::Value(2));
    // Without the +, the value replaces the count. The time is not given, so it keeps the value of
    // the second failure.
    ASSERT_TRUE(db->addAndUpdateRowInShortToLongConfigTable(*dict({{"cmd", "302001"}, {"failed_count", "0"}})));
    EXPECT_EQ(rowOf("302001")->get("failed_count"), base::Value(0));
    EXPECT_EQ(rowOf("302001")->get("last_failed_time"), base::Value(1700000001));
    // An answer for a command without a row makes one with time 0.
    ASSERT_TRUE(db->addAndUpdateRowInShortToLongConfigTable(*dict({{"cmd", "303005"}, {"failed_count", "0"}})));
    EXPECT_EQ(rowOf("303005")->get("last_failed_time"), base::Value(0));
    // Without a cmd there is no row to address, and the call is refused.
    EXPECT_FALSE(db->addAndUpdateRowInShortToLongConfigTable(*dict({{"failed_count", "0"}})));

    // Deleting a command that has no row counts as success; only a missing command is refused.
    EXPECT_TRUE(db->deleteRowInShortToLongConfigTableWithCMD("999"));
    EXPECT_TRUE(db->deleteRowInShortToLongConfigTableWithCMD("303005"));
    EXPECT_FALSE(rowOf("303005"));
    EXPECT_FALSE(db->deleteRowInShortToLongConfigTableWithCMD(std::nullopt));
}

TEST_F(ZQCDBTest, KeyedRowsListsAndDrafts) {
    auto db = ZQCDB::open(path());
    ZQCBaseDB::Rows rows;
    // A purchase row needs a tid that is present and not empty. The read that follows shows that
    // neither refused call left a row.
    EXPECT_FALSE(db->addOrUpdateRowInPMem(*dict({{"pid", "p"}})));
    EXPECT_FALSE(db->addOrUpdateRowInPMem(*dict({{"tid", ""}, {"pid", "p"}})));
    db->getRowInPMem(base::Dictionary(), rows);
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(db->addOrUpdateRowInGiftStatus(*dict({{"seriseId", 5}})));

    // The stamps are out of step with the ids, so neither id order nor insertion order can pass
    // for the expected one.
    for (auto [id, stamp] : {std::pair{"1", 100}, std::pair{"2", 300}, std::pair{"3", 200}})
        ASSERT_TRUE(
            db->addOrUpdateRowInGiftStatus(*dict({{"seriseId", id}, {"utimestamp", stamp}, {"fromUserId", "9"}})));
    // Updates row 1 in place: its fromUserId stays, so the query still finds three rows and not
    // four.
    ASSERT_TRUE(db->addOrUpdateRowInGiftStatus(*dict({{"seriseId", "1"}, {"ustatus", 1}})));
    ASSERT_TRUE(db->getRowInGiftStatus(*dict({{"fromUserId", base::Value(base::Array::create({"9"}))}}), rows));
    ASSERT_EQ(rows.size(), 3u);
    // Newest stamp first: 2 (300), 3 (200), 1 (100). The last row is therefore the one whose
    // ustatus was just set.
    EXPECT_EQ(rows[0]->get("seriseId"), base::Value(2));
    EXPECT_EQ(rows[2]->get("ustatus"), base::Value(1));

    ASSERT_TRUE(db->addRowInForumDraft(*dict({{"TIME", "1700000000"}, {"FID", "f1"}})));
    ASSERT_TRUE(db->addRowInForumDraft(*dict({{"TIME", "1700000100"}, {"FID", "f2"}})));
    // rows still holds the three gift rows here; a size of 2 afterwards shows that a read replaces
    // the contents and does not append.
    ASSERT_TRUE(db->getMultiRowsInForumDraft(base::Dictionary(), std::nullopt, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->get("FID"), base::Value("f2"));
    EXPECT_FALSE(db->delRowInForumDraft(std::nullopt));

    ASSERT_TRUE(db->addOrUpdateRowInLogin("42", *dict({{"UNAME", "n"}})));
    ZQCBaseDB::Row row;
    ASSERT_TRUE(db->getRowInLogin("42", std::nullopt, *dict({{"UID", "42"}}), row));
    // The dictionary held only UNAME: UID comes from the first argument, and VALID from the
    // column's default.
    EXPECT_EQ(row->get("UID"), base::Value(42));
    EXPECT_EQ(row->get("VALID"), base::Value(1));
    EXPECT_FALSE(db->addOrUpdateRowInLogin(std::nullopt, *dict({{"UNAME", "n"}})));
}

TEST_F(ZQCDBTest, ParserBlobsRoundTrip) {
    auto facts = dict({{"isMem", "2"}, {"k", "v"}});
    auto data = ZQCDBParser::dataFromDictionary(facts);
    ASSERT_TRUE(data);
    // The dictionary read back is a separate object, so the two are compared by content.
    EXPECT_EQ(base::Value(ZQCDBParser::dictionaryFromData(base::Value(*data))), base::Value(facts));
    // Null input and bytes that hold no dictionary give an empty result, so callers have to test
    // it before use.
    EXPECT_FALSE(ZQCDBParser::dataFromDictionary(nullptr));
    EXPECT_FALSE(ZQCDBParser::dictionaryFromData(base::Value::null()));
    EXPECT_FALSE(ZQCDBParser::dictionaryFromData(base::Value(base::Data{1, 2, 3})));
}

} // namespace
