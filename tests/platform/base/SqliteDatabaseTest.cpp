#include "platform/base/SqliteDatabase.h"

#include "platform/base/AppHome.h"
#include "platform/base/FileManager.h"
#include "support/TempAppHome.h"
#include "support/TestFiles.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

using base::Data;
using base::Dictionary;
using base::Error;
using base::SqliteDatabase;
using base::SqliteStatement;
using base::Value;

namespace {

// SQLite's primary result codes the tests look for.
constexpr int64_t kSqliteError = 1;
constexpr int64_t kSqliteBusy = 5;
constexpr int64_t kSqliteLocked = 6;
constexpr int64_t kSqliteReadOnly = 8;
constexpr int64_t kSqliteIoError = 10;
constexpr int64_t kSqliteCorrupt = 11;
constexpr int64_t kSqliteFull = 13;
constexpr int64_t kSqliteCantOpen = 14;
constexpr int64_t kSqliteNotADatabase = 26;
constexpr int64_t kSqliteConstraint = 19;
constexpr int64_t kSqliteMisuse = 21;

class SqliteDatabaseTest : public testing::Test {
protected:
    void SetUp() override {
        auto opened = SqliteDatabase::open(path());
        ASSERT_TRUE(opened.ok()) << opened.error();
        db_.emplace(std::move(opened).value());
        ASSERT_TRUE(db_->exec("CREATE TABLE items (id INTEGER PRIMARY KEY, value, name TEXT UNIQUE)").ok());
    }

    std::filesystem::path path() const { return home_.home().documents() / "data.db"; }

    int64_t count() {
        auto statement = db_->prepare("SELECT COUNT(*) FROM items").ensureOk();
        EXPECT_TRUE(statement.step().valueOr(false));
        return statement.columnInt64(0);
    }

    zqtest::TempAppHome home_;
    std::optional<SqliteDatabase> db_;
};

TEST_F(SqliteDatabaseTest, EveryValueKindRoundTrips) {
    struct Case {
        const char* name;
        Value in;
        Value out;
    };
    const Case kCases[] = {
        {"nothing", Value(), Value::null()},
        {"null marker", Value::null(), Value::null()},
        {"true", Value(true), Value(int64_t{1})},
        {"false", Value(false), Value(int64_t{0})},
        {"largest integer", Value(std::numeric_limits<int64_t>::max()), Value(std::numeric_limits<int64_t>::max())},
        {"smallest integer", Value(std::numeric_limits<int64_t>::min()), Value(std::numeric_limits<int64_t>::min())},
        {"double", Value(-2.5), Value(-2.5)},
        {"text", Value("中文 text"), Value("中文 text")},
        {"text with a zero byte", Value(std::string("a\0b", 3)), Value(std::string("a\0b", 3))},
        {"empty text", Value(""), Value("")},
        {"data", Value(Data{0, 1, 255}), Value(Data{0, 1, 255})},
        {"empty data", Value(Data{}), Value(Data{})},
        {"date", Value(base::Date::fromAbsoluteSeconds(1.5)), Value(1.5)},
    };
    auto insert = db_->prepare("INSERT INTO items (value) VALUES (?)").ensureOk();
    auto select = db_->prepare("SELECT value FROM items WHERE id = ?").ensureOk();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        {
            auto reset = insert.resetGuard();
            ASSERT_TRUE(insert.bind(1, c.in).ok());
            ASSERT_FALSE(insert.step().ensureOk());
        }
        auto reset = select.resetGuard();
        ASSERT_TRUE(select.bindInt64(1, db_->lastInsertRowId()).ok());
        ASSERT_TRUE(select.step().ensureOk());
        Value out = select.columnValue(0);
        EXPECT_EQ(out.kind(), c.out.kind());
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(select.columnIsNull(0), c.out.isNull());
    }
}

TEST_F(SqliteDatabaseTest, CollectionsHaveNoColumnForm) {
    auto insert = db_->prepare("INSERT INTO items (value) VALUES (?)").ensureOk();
    for (const Value& value : {Value(Dictionary::create()), Value(base::Array::create())}) {
        auto status = insert.bind(1, value);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().code(), Error::kInvalidArgument);
    }
}

TEST_F(SqliteDatabaseTest, ResetGuardClearsBindingsForTheNextRun) {
    auto insert = db_->prepare("INSERT INTO items (value, name) VALUES (?, ?)").ensureOk();
    {
        auto reset = insert.resetGuard();
        ASSERT_TRUE(insert.bindText(1, "first").ok());
        ASSERT_TRUE(insert.bindText(2, "one").ok());
        ASSERT_FALSE(insert.step().ensureOk());
    }
    {
        auto reset = insert.resetGuard();
        ASSERT_TRUE(insert.bindText(2, "two").ok());
        ASSERT_FALSE(insert.step().ensureOk());
        EXPECT_EQ(db_->changes(), 1);
    }
    auto select = db_->prepare("SELECT value FROM items WHERE name = 'two'").ensureOk();
    ASSERT_TRUE(select.step().ensureOk());
    EXPECT_TRUE(select.columnValue(0).isNull());
}

// A text bound in place is read where it lies, so it must not be read after
// the reset that ends its step: the next run, binding nothing there, gets
// NULL and not the bytes the caller has since let go.
TEST_F(SqliteDatabaseTest, TextBoundInPlaceIsReadThenDroppedAtTheReset) {
    auto insert = db_->prepare("INSERT INTO items (value, name) VALUES (?, ?)").ensureOk();
    auto valueNamed = [&](const std::string& name) {
        auto select = db_->prepare("SELECT value FROM items WHERE name = ?").ensureOk();
        auto reset = select.resetGuard();
        EXPECT_TRUE(select.bindTextInPlace(1, name).ok());
        EXPECT_TRUE(select.step().ensureOk()) << name;
        return select.columnValue(0);
    };
    const std::string_view kTexts[] = {"中文 text", std::string_view("a\0b", 3), std::string_view()};
    for (size_t i = 0; i < std::size(kTexts); ++i) {
        SCOPED_TRACE(i);
        const std::string name = "in place " + std::to_string(i);
        const std::string after = "after " + std::to_string(i);
        // The last text is a view with no pointer: an empty text all the same.
        auto held = std::make_unique<std::string>(kTexts[i]);
        {
            auto reset = insert.resetGuard();
            ASSERT_TRUE(insert.bindTextInPlace(1, kTexts[i].data() ? std::string_view(*held) : kTexts[i]).ok());
            ASSERT_TRUE(insert.bindTextInPlace(2, name).ok());
            ASSERT_FALSE(insert.step().ensureOk());
        }
        held.reset();
        {
            auto reset = insert.resetGuard();
            ASSERT_TRUE(insert.bindText(2, after).ok());
            ASSERT_FALSE(insert.step().ensureOk());
        }
        EXPECT_EQ(valueNamed(name), Value(std::string(kTexts[i])));
        EXPECT_TRUE(valueNamed(after).isNull());
    }
    EXPECT_FALSE(insert.bindTextInPlace(3, "out of range").ok());
}

TEST_F(SqliteDatabaseTest, FailuresCarrySqliteCodes) {
    auto insert = db_->prepare("INSERT INTO items (name) VALUES (?)").ensureOk();
    {
        auto reset = insert.resetGuard();
        ASSERT_TRUE(insert.bindText(1, "same").ok());
        ASSERT_TRUE(insert.step().ok());
    }
    auto reset = insert.resetGuard();
    ASSERT_TRUE(insert.bindText(1, "same").ok());
    auto duplicate = insert.step();
    ASSERT_FALSE(duplicate.ok());
    EXPECT_TRUE(duplicate.error().is(SqliteDatabase::kErrorDomain, kSqliteConstraint)) << duplicate.error();
    EXPECT_NE(duplicate.error().localizedDescription().find("UNIQUE"), std::string::npos);

    struct Case {
        const char* name;
        std::string sql;
        int64_t code;
    };
    const Case kCases[] = {
        {"bad syntax", "SELEC 1", kSqliteError},
        {"missing table", "SELECT * FROM nowhere", kSqliteError},
        {"two statements", "SELECT 1; DROP TABLE items", kSqliteMisuse},
        {"no statement", " ; ", kSqliteMisuse},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto prepared = db_->prepare(c.sql);
        ASSERT_FALSE(prepared.ok());
        EXPECT_TRUE(prepared.error().is(SqliteDatabase::kErrorDomain, c.code)) << prepared.error();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(db_->prepare("SELECT 1;  ").ok());
    EXPECT_FALSE(insert.bindText(5, "out of range").ok());
}

TEST_F(SqliteDatabaseTest, TransactionsCommitOrRollBack) {
    auto insert = [&](const char* name) {
        auto statement = db_->prepare("INSERT INTO items (name) VALUES (?)").ensureOk();
        ASSERT_TRUE(statement.bindText(1, name).ok());
        ASSERT_TRUE(statement.step().ok());
    };
    {
        auto transaction = db_->transaction().ensureOk();
        insert("dropped");
    }
    EXPECT_EQ(count(), 0);
    {
        auto transaction = db_->transaction().ensureOk();
        insert("kept");
        ASSERT_TRUE(transaction.commit().ok());
        EXPECT_FALSE(transaction.commit().ok());
    }
    EXPECT_EQ(count(), 1);

    ASSERT_TRUE(db_->begin().ok());
    insert("rolled back");
    EXPECT_FALSE(db_->begin().ok());
    ASSERT_TRUE(db_->rollback().ok());
    EXPECT_EQ(count(), 1);
}

TEST_F(SqliteDatabaseTest, UserVersionSurvivesReopening) {
    EXPECT_EQ(db_->userVersion().ensureOk(), 0);
    ASSERT_TRUE(db_->setUserVersion(3).ok());
    db_->close();
    EXPECT_FALSE(db_->exec("SELECT 1").ok());

    auto reopened = SqliteDatabase::open(path(), SqliteDatabase::Mode::ReadOnly).ensureOk();
    EXPECT_EQ(reopened.userVersion().ensureOk(), 3);
    auto write = reopened.exec("INSERT INTO items (name) VALUES ('x')");
    ASSERT_FALSE(write.ok());
    EXPECT_EQ(write.error().code(), kSqliteReadOnly);
}

TEST_F(SqliteDatabaseTest, OpeningWithoutCreateNeedsAnExistingFile) {
    auto missing = SqliteDatabase::open(home_.home().documents() / "none.db", SqliteDatabase::Mode::ReadWrite);
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().is(SqliteDatabase::kErrorDomain, kSqliteCantOpen)) << missing.error();
    EXPECT_FALSE(std::filesystem::exists(home_.home().documents() / "none.db"));
}

TEST_F(SqliteDatabaseTest, ASecondConnectionWaitsForTheLockInsteadOfFailing) {
    auto second = SqliteDatabase::open(path()).ensureOk();
    for (SqliteDatabase* database : {&*db_, &second}) {
        auto timeout = database->prepare("PRAGMA busy_timeout").ensureOk();
        ASSERT_TRUE(timeout.step().ensureOk());
        EXPECT_EQ(timeout.columnInt64(0), SqliteDatabase::kBusyTimeout.count());
    }

    // The first connection holds the write lock while the second starts its
    // insert; the second gets the lock once the first commits.
    ASSERT_TRUE(db_->begin().ok());
    ASSERT_TRUE(db_->exec("INSERT INTO items (name) VALUES ('first')").ok());
    std::promise<void> started;
    auto secondInsert = std::async(std::launch::async, [&] {
        started.set_value();
        return second.exec("INSERT INTO items (name) VALUES ('second')");
    });
    started.get_future().wait();
    ASSERT_TRUE(db_->commit().ok());
    auto inserted = secondInsert.get();
    EXPECT_TRUE(inserted.ok()) << inserted.error();
    EXPECT_EQ(count(), 2);
}

TEST(SqliteDamagedFiles, OnlyANonDatabaseOrAMalformedImageCountsAsDamage) {
    struct Case {
        const char* name;
        const char* domain;
        int64_t code;
        bool damage;
    };
    const Case kCases[] = {
        {"not a database", SqliteDatabase::kErrorDomain, kSqliteNotADatabase, true},
        {"malformed", SqliteDatabase::kErrorDomain, kSqliteCorrupt, true},
        {"busy", SqliteDatabase::kErrorDomain, kSqliteBusy, false},
        {"locked", SqliteDatabase::kErrorDomain, kSqliteLocked, false},
        {"read-only", SqliteDatabase::kErrorDomain, kSqliteReadOnly, false},
        {"I/O", SqliteDatabase::kErrorDomain, kSqliteIoError, false},
        {"disk full", SqliteDatabase::kErrorDomain, kSqliteFull, false},
        {"cannot open", SqliteDatabase::kErrorDomain, kSqliteCantOpen, false},
        {"other domain", "base", kSqliteCorrupt, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SqliteDatabase::isDamage(Error(c.domain, c.code)), c.damage);
    }
}

TEST(SqliteDamagedFiles, MovingAsideKeepsEarlierCopiesAndTakesTheJournals) {
    zqtest::TempFolder folder;
    const auto file = folder.path() / "data.db";
    zqtest::writeFile(file, "damaged");
    zqtest::writeFile(folder.path() / "data.db-journal", "journal");
    zqtest::writeFile(folder.path() / "data.db-wal", "wal");
    zqtest::writeFile(folder.path() / "data-damaged-1.db", "earlier");
    // A name whose companion alone is taken is not free either.
    zqtest::writeFile(folder.path() / "data-damaged-2.db-wal", "earlier wal");

    auto moved = SqliteDatabase::moveAside(file).ensureOk();
    EXPECT_EQ(moved, folder.path() / "data-damaged-3.db");
    auto contents = [](const std::filesystem::path& path) {
        return base::FileManager::readFile(path).valueOr({});
    };
    EXPECT_EQ(contents(moved), zqtest::bytes("damaged"));
    EXPECT_EQ(contents(folder.path() / "data-damaged-3.db-journal"), zqtest::bytes("journal"));
    EXPECT_EQ(contents(folder.path() / "data-damaged-3.db-wal"), zqtest::bytes("wal"));
    EXPECT_FALSE(base::FileManager::exists(folder.path() / "data-damaged-3.db-shm"));
    EXPECT_EQ(contents(folder.path() / "data-damaged-1.db"), zqtest::bytes("earlier"));
    EXPECT_EQ(contents(folder.path() / "data-damaged-2.db-wal"), zqtest::bytes("earlier wal"));
    EXPECT_EQ(base::FileManager::contentsOfDirectory(folder.path()).ensureOk().size(), 5u);
}

TEST(SqliteIdentifiers, OnlyPlainIdentifiersAreQuoted) {
    struct Case {
        const char* name;
        std::string identifier;
        bool valid;
    };
    const Case kCases[] = {
        {"plain", "sync", true},
        {"mixed with digits", "Tips_Manager2", true},
        {"leading underscore", "_t", true},
        {"keyword", "key", true},
        {"empty", "", false},
        {"leading digit", "2fa", false},
        {"space", "a b", false},
        {"quote", "a\"b", false},
        {"injection", "t; DROP TABLE items", false},
        {"dash", "a-b", false},
        {"non-ASCII letter", "表", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SqliteDatabase::isValidIdentifier(c.identifier), c.valid);
        auto quoted = SqliteDatabase::quoteIdentifier(c.identifier);
        ASSERT_EQ(quoted.ok(), c.valid);
        if (c.valid)
            EXPECT_EQ(quoted.value(), "\"" + c.identifier + "\"");
        else
            EXPECT_EQ(quoted.error().code(), Error::kInvalidArgument);
    }

    // A quoted keyword works as a table name.
    auto db = SqliteDatabase::open(":memory:").ensureOk();
    auto table = SqliteDatabase::quoteIdentifier("key").ensureOk();
    EXPECT_TRUE(db.exec("CREATE TABLE " + table + " (key TEXT, value BLOB)").ok());
    EXPECT_TRUE(db.prepare("SELECT value FROM " + table + " WHERE key = ?").ok());
}

} // namespace
