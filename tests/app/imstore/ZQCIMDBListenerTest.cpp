// Which account's IM database is open, and what happens to it on a switch,
// a delete and the end of the application.
#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCIMDBManager.h"
#include "app/imstore/ZQCIMService.h"
#include "app/support/AppTestHome.h"
#include "app/support/TestLogin.h"

#include "platform/base/AppHome.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/SqliteDatabase.h"
#include "platform/ui/application/ApplicationNotifications.h"

#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Keeps the results in the order they come, so a test can tell how many requests were answered and
// with what.
class ListenerAnswers : public ZQCIMServiceDelegate {
public:
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>&) override {
        results.push_back(result);
    }
    std::vector<base::Value> results;
};

class IMDBListenerTest : public testing::Test {
protected:
    // Runs before the members are destroyed, so the listener is reset while the temporary home
    // still exists.
    void TearDown() override { ZQCIMDBListener::sharedInstance()->resetForTesting(); }

    static std::filesystem::path fileOf(const std::string& uid) {
        return base::AppHome::current()->documents() / "contents" / uid / "db.sqlite";
    }
    // Empty when no database is open, which is how the tests tell a closed store from an open one.
    static std::optional<std::filesystem::path> openFile() {
        return ZQCIMDBManager::sharedInstance()->asynDB().dbInstanceBasePath();
    }
    // The message contents of a private chat as the sqlite3 tool reads them.
    static std::vector<std::string> contents(const std::filesystem::path& file, const std::string& peer) {
        // Read-only, so that looking at a file can neither create it nor change it.
        auto db = base::SqliteDatabase::open(file, base::SqliteDatabase::Mode::ReadOnly);
        std::vector<std::string> found;
        // A missing file and a missing table both give an empty list, so an empty result means
        // that no message can be read, not that the table exists.
        if (!db.ok())
            return found;
        auto statement = db.value().prepare("SELECT content FROM zq_usermsg_" + peer + " ORDER BY recordId");
        if (!statement.ok())
            return found;
        while (statement.value().step().value())
            found.push_back(statement.value().columnText(0));
        return found;
    }
    // Uses one number for both ids, so ordering by recordId gives the messages in the order of
    // their numbers.
    static ZQCIMService::Row message(int id, const char* content) {
        return zqtest::dict({{"msgid", id}, {"recordId", id}, {"content", content}});
    }

    zqtest::AppTestHome home_;
    zqtest::VirtualTime time_;
    std::shared_ptr<ListenerAnswers> answers_ = std::make_shared<ListenerAnswers>();
};

TEST_F(IMDBListenerTest, OnlyALoggedInDecimalAccountHasAFile) {
    struct Case {
        const char* uid;
        bool hasFile;
    };
    // A uid becomes a folder name, so only a non-empty string of digits gets a path; "../123"
    // would otherwise point outside the contents folder.
    const Case kCases[] = {{"123", true}, {"", false}, {"../123", false}, {"12a", false}, {"/tmp/x", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.uid);
        EXPECT_EQ(ZQCIMDBListener::getIMDataBasePathWithUserID(std::string(c.uid)).has_value(), c.hasFile);
    }
    EXPECT_FALSE(ZQCIMDBListener::getIMDataBasePathWithUserID(std::nullopt));
    // A refused uid must leave no folder behind either.
    EXPECT_FALSE(std::filesystem::exists(base::AppHome::current()->documents() / "contents" / "12a"));

    // With nobody logged in the reset opens nothing; the same call after the login opens that
    // account's file.
    ZQCIMDBListener::sharedInstance()->resetDB();
    EXPECT_FALSE(openFile());
    zqtest::TestLogin login("123");
    ZQCIMDBListener::sharedInstance()->resetDB();
    EXPECT_EQ(openFile(), fileOf("123"));
    EXPECT_TRUE(std::filesystem::exists(fileOf("123")));
    auto folder = std::filesystem::status(fileOf("123").parent_path()).permissions();
    // The mask leaves only the nine permission bits, which must be exactly 0700: full access for
    // the owner and none for others.
    EXPECT_EQ(folder & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

// Five saves and two reads are queued for 123, and the account is switched before the virtual time
// runs. The saves must still land in 123's file, while the reads may be dropped, since their
// answers would belong to an account no longer open.
TEST_F(IMDBListenerTest, ASwitchKeepsEveryWriteQueuedBeforeIt) {
    zqtest::TestLogin login("123");
    ZQCIMDBListener::sharedInstance()->resetDB();
    auto& store = *ZQCIMService::sharedInstance();
    for (int id = 1; id <= 5; ++id)
        store.saveMsgToUser(std::string("7"), message(id, ("m" + std::to_string(id)).c_str()), answers_, nullptr);
    store.getMsgInUser(std::string("7"), std::string("-1"), 20, answers_, nullptr);
    store.getMsgInUser(std::string("7"), std::string("-1"), 20, answers_, nullptr);

    login.logInAs("456");
    ZQCIMDBListener::sharedInstance()->resetDB();
    time_.runUntilIdle();
    EXPECT_EQ(openFile(), fileOf("456"));
    EXPECT_EQ(contents(fileOf("123"), "7"), (std::vector<std::string>{"m1", "m2", "m3", "m4", "m5"}));
    // A save carried over the switch would show up here, in the new account's file.
    EXPECT_TRUE(contents(fileOf("456"), "7").empty());
    // The running save answered; the settled ones and the dropped reads did
    // not.
    EXPECT_LE(answers_->results.size(), 1u);
}

TEST_F(IMDBListenerTest, DeletingTheOpenAccountsFileClosesItFirst) {
    zqtest::TestLogin login("123");
    ZQCIMDBListener::sharedInstance()->resetDB();
    auto& store = *ZQCIMService::sharedInstance();
    store.saveMsgToUser(std::string("7"), message(1, "before"), answers_, nullptr);
    time_.runUntilIdle();
    ASSERT_EQ(contents(fileOf("123"), "7"), (std::vector<std::string>{"before"}));
    // A journal left beside the file goes with it.
    std::ofstream(fileOf("123").string() + "-journal") << "stale";

    // SQLite looks for a rollback journal under this name when it opens a database, so one left
    // behind could be taken for the fresh file's own.
    store.deleteDbForUid(std::string("123"));
    EXPECT_FALSE(std::filesystem::exists(fileOf("123").string() + "-journal"));
    // The account is still logged in: a fresh file took the old one's place,
    // and the next write lands there.
    EXPECT_EQ(openFile(), fileOf("123"));
    // The old message "before" is gone, so this is a new file and not the old one reopened.
    EXPECT_TRUE(contents(fileOf("123"), "7").empty());
    store.saveMsgToUser(std::string("7"), message(2, "after"), answers_, nullptr);
    time_.runUntilIdle();
    EXPECT_EQ(contents(fileOf("123"), "7"), (std::vector<std::string>{"after"}));

    // Another account's file goes without touching the open one.
    login.logInAs("456");
    ZQCIMDBListener::sharedInstance()->resetDB();
    store.deleteDbForUid(std::string("123"));
    EXPECT_FALSE(std::filesystem::exists(fileOf("123")));
    EXPECT_EQ(openFile(), fileOf("456"));
    // Not a decimal uid, so the call must leave the open account's file where it is.
    store.deleteDbForUid(std::string("../456"));
    EXPECT_TRUE(std::filesystem::exists(fileOf("456")));
}

TEST_F(IMDBListenerTest, ResigningCommitsAndTerminatingCloses) {
    zqtest::TestLogin login("123");
    ZQCIMDBListener::sharedInstance()->resetDB();
    // The cast gives access to the row insert and the transaction state, which the test uses
    // directly instead of going through the service.
    auto db = std::dynamic_pointer_cast<ZQCIMDB>(ZQCIMDBManager::sharedInstance()->asynDB().db());
    ASSERT_TRUE(db);
    // Runs the insert on the database's own queue and waits for it, so the row is written, and the
    // capture by reference still valid, when the next line looks.
    ZQCIMDBManager::sharedInstance()->asynDB().queue()->sync([&] {
        db->insertNewRowInTable("zq_group_list", *zqtest::dict({{"gid", 5}}));
    });
    // The insert leaves its transaction open; without this check the one after the notification
    // would prove nothing.
    EXPECT_TRUE(db->inTransaction());
    base::NotificationCenter::defaultCenter().post(ui::kApplicationWillResignActiveNotification);
    // Checked straight after the post, with no virtual time run between, so the commit must happen
    // within the notification itself.
    EXPECT_FALSE(db->inTransaction());
    base::NotificationCenter::defaultCenter().post(ui::kApplicationWillTerminateNotification);
    EXPECT_FALSE(openFile());
}

} // namespace

namespace {

// Something in the file's place that SQLite cannot open (a folder): the
// store says so, naming the file, and runs without it; its requests are
// answered as failed, and nothing in the folder changes.
TEST_F(IMDBListenerTest, AFileThatCannotOpenIsSaidAndTheStoreRunsWithoutIt) {
    // Makes a folder at the exact path of the database file, before the login, so that the first
    // attempt to open it fails.
    std::filesystem::create_directories(fileOf("123"));
    zqtest::TestLogin login("123");
    // Capturing starts before the reset, which is where opening fails, and ends before the checks,
    // so that their own output is not swallowed.
    testing::internal::CaptureStderr();
    ZQCIMDBListener::sharedInstance()->resetDB();
    auto& store = *ZQCIMService::sharedInstance();
    store.saveMsgToUser(std::string("7"), message(1, "m1"), answers_, nullptr);
    store.getMsgInUser(std::string("7"), std::string("-1"), 20, answers_, nullptr);
    time_.runUntilIdle();
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_NE(said.find("IM store of account 123 cannot be opened"), std::string::npos) << said;
    EXPECT_NE(said.find("running without it"), std::string::npos) << said;
    EXPECT_FALSE(openFile());
    // Both the save and the read are answered, so no caller is left waiting for a store that is
    // not there.
    ASSERT_EQ(answers_->results.size(), 2u);
    for (const auto& result : answers_->results)
        EXPECT_FALSE(result.array() && !result.array()->empty()) << "no request reads as done";
    // Shows that no database or journal was created inside the folder.
    EXPECT_TRUE(std::filesystem::is_empty(fileOf("123")));
}

} // namespace
