// The once-per-user move of the older stranger table into the private list.
#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCStrangerListDataTransfer.h"
#include "app/support/AppTestHome.h"
#include "app/support/IMStoreTestDB.h"
#include "app/support/TestLogin.h"

#include "mxp/core/storage/MXPConfig.h"

#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

// Runs the transfer against a test database on a virtual clock. A call to migrateStrangerList()
// only starts the work. The rows move, and the done mark is written, when a test calls
// runUntilIdle(), so each test can look at the state on both sides of that step.
class StrangerTransferTest : public testing::Test {
protected:
    static bool quietListener() {
        ZQCIMDBListener::sharedInstance()->resetForTesting();
        return true;
    }
    void TearDown() override { transfer().resetForTesting(); }

    static ZQCStrangerListDataTransfer& transfer() { return *ZQCStrangerListDataTransfer::sharedInstance(); }
    // The mark is kept per account: the key is the name space, an underscore and the uid, so
    // account 5 being done says nothing about another.
    static bool done(const char* uid) {
        return MXPConfig(ZQCStrangerListDataTransfer::kNameSpace)
            .boolForKey(std::string(ZQCStrangerListDataTransfer::kNameSpace) + "_" + uid);
    }
    // The older table, with a column the private list never had.
    void legacyStrangers() {
        db_.onQueue([](ZQCIMDB& db) {
            (void)db.exec("CREATE TABLE zq_stranger_list (uid BIGINT PRIMARY KEY, uname TEXT, unread_count INTEGER, "
                          "stranger_since BIGINT)");
            (void)db.exec("INSERT INTO zq_stranger_list VALUES (7, 'seven', 2, 1500000000)");
            (void)db.exec("INSERT INTO zq_stranger_list VALUES (8, 'eight', 1, 1500000000)");
        });
        // User 8 now stands in both tables, which sets up the conflict: the move must add 7 and
        // leave 8 alone.
        db_.insert("zq_user_list", zqtest::dict({{"uid", "8"}, {"uname", "friend eight"}}));
    }

    zqtest::AppTestHome home_;
    // Members are built in the order they are declared, so this initialiser resets the listener
    // before the clock, the database and the login exist. Keep it above them.
    bool quiet_ = quietListener();
    zqtest::VirtualTime time_;
    zqtest::IMStoreTestDB db_;
    zqtest::TestLogin login_{"5"};
};

TEST_F(StrangerTransferTest, LegacyStrangersBecomeStrangerRowsOnce) {
    legacyStrangers();
    transfer().migrateStrangerList();
    EXPECT_TRUE(transfer().isMigrating());
    time_.runUntilIdle();
    EXPECT_FALSE(transfer().isMigrating());
    EXPECT_TRUE(done("5"));
    auto seven = zqtest::dict({{"uid", "7"}});
    EXPECT_EQ(db_.text("zq_user_list", seven, "uname"), "seven");
    EXPECT_EQ(db_.text("zq_user_list", seven, "unread_count"), "2");
    EXPECT_EQ(db_.text("zq_user_list", seven, "friend_type"), "0");
    // A user who already had a conversation keeps it as it was.
    auto eight = zqtest::dict({{"uid", "8"}});
    EXPECT_EQ(db_.text("zq_user_list", eight, "uname"), "friend eight");
    EXPECT_EQ(db_.text("zq_user_list", eight, "friend_type"), "1");

    // Done: a second call reads nothing.
    db_.onQueue([](ZQCIMDB& db) { (void)db.exec("INSERT INTO zq_stranger_list VALUES (9, 'nine', 0, 0)"); });
    transfer().migrateStrangerList();
    EXPECT_FALSE(transfer().isMigrating());
    time_.runUntilIdle();
    EXPECT_TRUE(db_.rows("zq_user_list", zqtest::dict({{"uid", "9"}})).empty());
}

// A missing older table counts as nothing to move, not as a failure, so the mark is set here too.
TEST_F(StrangerTransferTest, WithoutTheOlderTableTheUserIsDoneAtOnce) {
    transfer().migrateStrangerList();
    time_.runUntilIdle();
    EXPECT_TRUE(done("5"));
    EXPECT_FALSE(transfer().isMigrating());
}

TEST_F(StrangerTransferTest, RowsThatWereNotWrittenLeaveTheTransferToDo) {
    legacyStrangers();
    // The trigger comes after legacyStrangers(), whose own insert of user 8 into zq_user_list it
    // would otherwise refuse.
    db_.onQueue([](ZQCIMDB& db) {
        (void)db.exec("CREATE TRIGGER refuse BEFORE INSERT ON zq_user_list BEGIN SELECT RAISE(ABORT, 'full'); END");
    });
    transfer().migrateStrangerList();
    time_.runUntilIdle();
    EXPECT_FALSE(done("5"));
    EXPECT_FALSE(transfer().isMigrating());
    // Once the rows can be written, the next call moves them.
    db_.onQueue([](ZQCIMDB& db) { (void)db.exec("DROP TRIGGER refuse"); });
    transfer().migrateStrangerList();
    time_.runUntilIdle();
    EXPECT_TRUE(done("5"));
    // The older rows were not inserted again, so finding 7 here also shows that the failed attempt
    // left them in place.
    EXPECT_EQ(db_.text("zq_user_list", zqtest::dict({{"uid", "7"}}), "friend_type"), "0");
}

} // namespace
