#include "app/database/ZQCDB.h"

#include "support/TestFiles.h"
#include "support/VirtualTime.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/ApplicationNotifications.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace {

using zqtest::dict;

// A second connection sees only what was committed (and nothing at all
// while the batch's exclusive transaction is open).
int64_t committedRows(const std::filesystem::path& path, const char* table) {
    auto db = base::SqliteDatabase::open(path).value();
    auto statement = db.prepare(std::string("SELECT COUNT(*) FROM ") + table).value();
    (void)statement.step();
    return statement.columnInt64(0);
}

class ZQCBaseDBTest : public testing::Test {
protected:
    void SetUp() override {
        db_ = ZQCDB::open(folder_.path() / "db.sqlite");
        ASSERT_TRUE(db_->isOpen());
        ASSERT_TRUE(db_->exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, n BIGINT DEFAULT 0)").ok());
    }

    bool insert(int id, const char* name, int n = 0) {
        return db_->insertNewRowInTable("t", *dict({{"id", id}, {"name", name}, {"n", n}}));
    }

    zqtest::VirtualTime time_;
    zqtest::TempFolder folder_;
    std::shared_ptr<ZQCDB> db_;
};

TEST_F(ZQCBaseDBTest, RowOperationsThroughTheBuilder) {
    ASSERT_TRUE(insert(1, "a", 5));
    ASSERT_TRUE(insert(2, "b", 7));
    ASSERT_TRUE(insert(3, "c", -9));
    EXPECT_EQ(db_->getCountInTable("t", base::Dictionary()), 3);
    // Sums are 64-bit: negative and large values survive.
    EXPECT_EQ(db_->getSumInTable("t", "n", base::Dictionary()), 3);
    ASSERT_TRUE(db_->updateRowInTable("t", *dict({{"n+", int64_t{1} << 40}}), *dict({{"id", 1}})));
    EXPECT_EQ(db_->getSumInTable("t", "n", *dict({{"id", 1}})), (int64_t{1} << 40) + 5);

    ZQCBaseDB::Rows rows;
    ASSERT_TRUE(db_->getMultiRowInTable("t", std::vector<std::string>{"id", "name"}, *dict({{"id>=", 2}}),
                                        std::string("id"), 1, -1, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->get("id"), base::Value(3));
    EXPECT_EQ(rows[1]->get("name"), base::Value("b"));

    ZQCBaseDB::Row row = dict({{"untouched", 1}});
    ASSERT_TRUE(db_->getOneRowInTable("t", std::nullopt, *dict({{"id", 99}}), row));
    EXPECT_EQ(row->get("untouched"), base::Value(1));
    EXPECT_TRUE(db_->checkExistsInTable("t", *dict({{"name", "c"}})));

    ASSERT_TRUE(db_->insertOrUpdateRowInTable("t", *dict({{"id", 2}, {"name", "B"}}), *dict({{"id", 2}})));
    ASSERT_TRUE(db_->insertOrUpdateRowInTable("t", *dict({{"id", 4}, {"name", "d"}}), *dict({{"id", 4}})));
    EXPECT_EQ(db_->getCountInTable("t", *dict({{"name", base::Value(base::Array::create({"B", "d"}))}})), 2);
    ASSERT_TRUE(db_->delRowInTable("t", *dict({{"id<", 3}})));
    EXPECT_EQ(db_->getCountInTable("t", base::Dictionary()), 2);

    // A refused identifier runs nothing and answers failure.
    EXPECT_FALSE(db_->delRowInTable("t WHERE 1=1;--", base::Dictionary()));
    EXPECT_FALSE(db_->getMultiRowInTable("t", std::vector<std::string>{"*"}, base::Dictionary(), 0, rows));
    EXPECT_EQ(db_->getCountInTable("t", base::Dictionary()), 2);
}

TEST_F(ZQCBaseDBTest, IdTextsInConditionsFindWhatTheyFoundAsText) {
    // Ids are kept as texts; a canonical one is bound as the number it names
    // (no conversion per row scanned), which must find the same rows in
    // integer and text columns alike (a text sorts after every number).
    ASSERT_TRUE(db_->exec("CREATE TABLE k (tag TEXT, n BIGINT)").ok());
    for (const char* tag : {"123", "0123", "-7", "12a", "99999999999999999999"})
        ASSERT_TRUE(db_->insertNewRowInTable("k", *dict({{"tag", tag}, {"n", tag}})));
    struct Case {
        const char* condition;
        const char* value;
        int64_t rows;
    };
    const Case kCases[] = {
        {"tag", "123", 1}, {"tag", "0123", 1}, {"tag", "-7", 1}, {"tag", "12a", 1}, {"tag", "99999999999999999999", 1},
        {"n", "123", 2},   {"n", "-7", 1},     {"n", "12a", 1},  {"n>", "100", 4},  {"tag", "7", 0},
        {"n", "+123", 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.condition) + " " + c.value);
        EXPECT_EQ(db_->getCountInTable("k", *dict({{c.condition, c.value}})), c.rows);
    }
}

TEST_F(ZQCBaseDBTest, ReadsAreCachedUntilTheNextWriteAndFailuresNeverAre) {
    ASSERT_TRUE(insert(1, "a"));
    ZQCBaseDB::Rows rows;
    ASSERT_TRUE(db_->getMultiRowInTable("t", std::nullopt, base::Dictionary(), 0, rows));
    ASSERT_EQ(rows.size(), 1u);
    // Changed behind the builder's back: the cache still answers.
    ASSERT_TRUE(db_->exec("DELETE FROM t").ok());
    ASSERT_TRUE(db_->getMultiRowInTable("t", std::nullopt, base::Dictionary(), 0, rows));
    EXPECT_EQ(rows.size(), 1u);
    // Queries differing only in their order column do not share an entry.
    ASSERT_TRUE(db_->getMultiRowInTable("t", std::nullopt, base::Dictionary(), std::string("name"), 0, 0, rows));
    EXPECT_TRUE(rows.empty());
    ASSERT_TRUE(insert(2, "b"));
    ASSERT_TRUE(db_->getMultiRowInTable("t", std::nullopt, base::Dictionary(), 0, rows));
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->get("id"), base::Value(2));

    // A select that fails (no such table yet) is not remembered as empty.
    EXPECT_FALSE(db_->getMultiRowInTable("later", std::nullopt, base::Dictionary(), 0, rows));
    EXPECT_EQ(db_->getCountInTable("later", base::Dictionary()), 0);
    ASSERT_TRUE(db_->exec("CREATE TABLE later (x INTEGER)").ok());
    ASSERT_TRUE(db_->exec("INSERT INTO later VALUES (1)").ok());
    EXPECT_TRUE(db_->getMultiRowInTable("later", std::nullopt, base::Dictionary(), 0, rows));
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(db_->getCountInTable("later", base::Dictionary()), 1);

    // Two conditions whose joined texts would read alike stay apart.
    ASSERT_TRUE(db_->exec("CREATE TABLE pairs (a TEXT, b TEXT)").ok());
    ASSERT_TRUE(db_->insertNewRowInTable("pairs", *dict({{"a", "1,2"}, {"b", "3"}})));
    EXPECT_EQ(db_->getCountInTable("pairs", *dict({{"a", "1,2"}, {"b", "3"}})), 1);
    EXPECT_EQ(db_->getCountInTable("pairs", *dict({{"a", "1"}, {"b", "2,3"}})), 0);
}

TEST_F(ZQCBaseDBTest, WritesAreCommittedInBatches) {
    auto path = db_->databasePath();
    // A cached read opens no transaction.
    db_->sync();
    ZQCBaseDB::Rows rows;
    db_->getMultiRowInTable("t", std::nullopt, base::Dictionary(), 0, rows);
    db_->sync();
    EXPECT_TRUE(db_->getMultiRowInTable("t", std::nullopt, base::Dictionary(), 0, rows));
    EXPECT_FALSE(db_->inTransaction());
    EXPECT_FALSE(db_->sync());

    // Within 10 s of the last commit no count of writes commits.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(insert(i, "x"));
    EXPECT_TRUE(db_->inTransaction());
    EXPECT_EQ(db_->writeTimes(), 60);
    db_.reset(); // Closing rolls the open batch back.
    db_ = ZQCDB::open(path);
    EXPECT_EQ(db_->getCountInTable("t", base::Dictionary()), 0);

    // More than 10 s on, the 25th insert commits just before its statement,
    // which then runs outside any transaction.
    time_.advance(11);
    for (int i = 0; i < 24; ++i)
        ASSERT_TRUE(insert(i, "x"));
    EXPECT_TRUE(db_->inTransaction());
    ASSERT_TRUE(db_->sync());
    time_.advance(11);
    for (int i = 100; i < 124; ++i)
        ASSERT_TRUE(insert(i, "x"));
    EXPECT_EQ(db_->writeTimes(), 48);
    ASSERT_TRUE(insert(124, "x"));
    EXPECT_FALSE(db_->inTransaction());
    EXPECT_EQ(db_->writeTimes(), 0);
    EXPECT_EQ(committedRows(path, "t"), 49);

    // The 60-second timer commits what the next operation began.
    ASSERT_TRUE(insert(200, "x"));
    EXPECT_TRUE(db_->inTransaction());
    time_.advance(59);
    EXPECT_TRUE(db_->inTransaction());
    time_.advance(1.5);
    EXPECT_FALSE(db_->inTransaction());
    EXPECT_EQ(committedRows(path, "t"), 50);

    // Resigning active commits.
    ASSERT_TRUE(insert(201, "x"));
    base::NotificationCenter::defaultCenter().post(ui::kApplicationWillResignActiveNotification);
    EXPECT_FALSE(db_->inTransaction());
    EXPECT_EQ(committedRows(path, "t"), 51);
}

TEST_F(ZQCBaseDBTest, WithARunQueueTheTimerCommitsOnThatQueue) {
    auto queue = base::DispatchQueue::createSerial("test.dbqueue");
    db_->setRunOnQueue(queue);
    ASSERT_TRUE(insert(1, "x"));
    time_.advance(ZQCBaseDB::kCommitTimer + 1);
    time_.runUntilIdle();
    EXPECT_FALSE(db_->inTransaction());
    EXPECT_EQ(committedRows(db_->databasePath(), "t"), 1);
    db_->setRunOnQueue(nullptr);
}

} // namespace
