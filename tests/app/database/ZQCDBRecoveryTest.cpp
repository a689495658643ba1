// The application database on damaged files, a lost key and a full disk: a
// damaged "db.sqlite" goes aside with a warning naming it and a fresh one
// with every row that still reads takes its place; tickets whose key is lost sign the account out, said; a
// write that fails is never reported as saved.
#include "app/database/ZQCDBService.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/ZQCSecretStore.h"
#include "app/support/AppTestHome.h"
#include "platform/base/FileManager.h"
#include "platform/services/Keychain.h"
#include "support/NotificationRecorder.h"
#include "support/TestFiles.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class ZQCDBRecoveryTest : public testing::Test {
protected:
    std::shared_ptr<ZQCDBService> database() { return ZQCDBService::sharedInstance(); }
    fs::path file() const { return home_.home().documents() / "db.sqlite"; }

    static constexpr int kLogins = 40;
    static constexpr int kDrafts = 100;

    // A database with logins and drafts enough for many pages, most of them
    // drafts' (so a page in the middle holds some), committed and closed, as
    // a previous run leaves it.
    void fillAndClose() {
        auto service = database();
        for (int i = 1; i <= kDrafts; ++i) {
            if (i <= kLogins) {
                ASSERT_TRUE(service->saveUnameToLogin(std::to_string(i), "user" + std::to_string(i)));
            }
            ASSERT_TRUE(service->insertForumDraftWithTime(std::to_string(1000 + i), std::to_string(i),
                                                          std::string(500, 'x'), "title"));
        }
        ASSERT_TRUE(service->sync());
        ZQCDBService::resetForTesting();
    }

    zqtest::VirtualTime time_;
    zqtest::AppTestHome home_;
};

// The file is damaged between runs: the next run detects it at open or at
// its first statement, salvages every row that still reads into a fresh
// file, keeps the damaged one aside as it was, says how many rows it kept
// (a warning and the database's recovery()) and works on.
TEST_F(ZQCDBRecoveryTest, ADamagedFileIsSalvagedKeptAsideAndAFreshOneWorks) {
    struct Case {
        const char* damage;
        // Of the logins and drafts.
        int fewestKept;
        int mostKept;
        // Met when the file opens, before anything is written to it; a
        // damaged page only when a read needs it, and the file is kept as
        // it is then.
        bool metAtOpen;
    };
    constexpr int kAll = kLogins + kDrafts;
    const Case kCases[] = {
        {"header overwritten", kAll, kAll, true},
        {"cut in half", kAll / 4, kAll * 3 / 4, true},
        {"a middle page overwritten", kAll - 20, kAll - 1, false},
        {"last page zeroed", kAll - 20, kAll - 1, false},
        {"random bytes", 0, 0, true},
    };
    int run = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.damage);
        fillAndClose();
        for (const auto& damage : zqtest::everyDatabaseDamage())
            if (std::string(damage.name) == c.damage)
                damage.damage(file());
        const auto original = base::FileManager::readFile(file()).value();

        testing::internal::CaptureStderr();
        auto service = database();
        auto users = service->getAllUser();
        auto drafts = service->loadForumDraft();
        const auto recovery = service->db()->recovery();
        bool saved = service->saveUnameToLogin("77", "after") && service->sync();
        std::string said = testing::internal::GetCapturedStderr();

        ++run;
        const auto kept = home_.home().documents() / ("db-damaged-" + std::to_string(run) + ".sqlite");
        auto keptBytes = base::FileManager::readFile(kept);
        ASSERT_TRUE(keptBytes) << keptBytes.error();
        if (c.metAtOpen) {
            EXPECT_EQ(keptBytes.value(), original);
        }
        EXPECT_NE(said.find("db.sqlite is damaged"), std::string::npos) << said;
        EXPECT_NE(said.find(kept.filename().string()), std::string::npos) << said;
        ASSERT_TRUE(users);
        ASSERT_TRUE(recovery);
        EXPECT_EQ(recovery->keptAt, kept);
        const int64_t rows = static_cast<int64_t>(users->size() + drafts.size());
        EXPECT_GE(rows, c.fewestKept);
        EXPECT_LE(rows, c.mostKept);
        // Said, and told the caller: every row that came over, the version
        // row of the long connection's table having none.
        EXPECT_EQ(recovery->salvaged.rowsKept, rows);
        EXPECT_NE(said.find("kept " + std::to_string(rows) + " row"), std::string::npos) << said;
        // What came over is whole, not half read.
        for (const auto& user : *users) {
            const std::string uid = ZQCDBStatement::textOf(*user, "UID").value_or("?");
            EXPECT_EQ(ZQCDBStatement::textOf(*user, "UNAME"), "user" + uid);
        }
        for (const auto& draft : drafts) {
            EXPECT_EQ(draft->content, std::string(500, 'x'));
            EXPECT_EQ(draft->title, "title");
        }
        EXPECT_TRUE(saved);
        ZQCDBService::resetForTesting();
        EXPECT_EQ(database()->getUnameInLogin("77")->get("UNAME"), base::Value("after"));
        ASSERT_TRUE(database()->deleteForumDraftByFid("1"));
        EXPECT_TRUE(database()->sync());
        ZQCDBService::resetForTesting();
        ASSERT_TRUE(base::FileManager::remove(file()));
    }
}

// A write that meets a damaged page runs again in the fresh file, in a batch
// of its own, and the commit answers for what the batch lost: true when the
// write alone was in it, false (and said) when writes before it were lost
// with the damaged file.
TEST_F(ZQCDBRecoveryTest, AWriteThatMeetsDamageRunsAgainAndTheCommitSaysWhatWasLost) {
    struct Case {
        const char* name;
        bool writeBefore;
        bool committed;
    };
    const Case kCases[] = {{"the write alone", false, true}, {"after a write of the same batch", true, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        fillAndClose();
        zqtest::everyDatabaseDamage()[3].damage(file());
        ASSERT_STREQ(zqtest::everyDatabaseDamage()[3].name, "last page zeroed");

        auto service = database();
        testing::internal::CaptureStderr();
        if (c.writeBefore) {
            ASSERT_TRUE(service->saveUnameToLogin("76", "before"));
        }
        // The newest draft goes on the last page.
        EXPECT_TRUE(service->insertForumDraftWithTime("9999", "7", "met the damage", "title"));
        EXPECT_EQ(service->sync(), c.committed);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(service->db()->recovery()) << said;
        EXPECT_EQ(said.find("write(s) of the open batch are lost") != std::string::npos, c.writeBefore) << said;

        ZQCDBService::resetForTesting();
        auto drafts = database()->loadForumDraft();
        EXPECT_TRUE(std::any_of(drafts.begin(), drafts.end(),
                                [](const auto& draft) { return draft->content == "met the damage"; }));
        EXPECT_FALSE(database()->getUnameInLogin("76")) << "lost with the damaged file";
        ZQCDBService::resetForTesting();
        for (const auto& name : base::FileManager::contentsOfDirectory(file().parent_path()).ensureOk()) {
            if (name.starts_with("db")) {
                ASSERT_TRUE(base::FileManager::remove(file().parent_path() / name));
            }
        }
    }
}

// A disk that takes no more pages: a login setter whose write does not fit
// answers false, SQLite undoes the batch it was in, and the commit of the
// next batch says that not everything since the last commit is saved.
TEST_F(ZQCDBRecoveryTest, WritesThatDoNotFitAreReportedAndTheBatchSaysSo) {
    auto service = database();
    ASSERT_TRUE(service->saveUnameToLogin("1", "alice"));
    ASSERT_TRUE(service->sync());
    // The file may not grow past what it holds: as a full disk, for SQLite.
    ASSERT_TRUE(service->db()->exec("PRAGMA max_page_count = 1"));

    const std::string ticket(64 * 1024, 't');
    testing::internal::CaptureStderr();
    EXPECT_TRUE(service->saveUnameToLogin("1", "alice2"));
    EXPECT_FALSE(service->saveNxussToLogin("1", ticket));
    EXPECT_FALSE(service->savePtokenToLogin("1", ticket));
    EXPECT_FALSE(service->saveZqsToLogin("1", ticket));
    EXPECT_TRUE(service->saveUnameToLogin("1", "alice3"));
    EXPECT_FALSE(service->sync());
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("db.sqlite: a write to ZQCLogin failed"), std::string::npos) << said;
    EXPECT_NE(said.find("undid the writes of its batch"), std::string::npos) << said;

    ZQCDBService::resetForTesting();
    auto row = database()->getUserInLogin("1");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->get("UNAME"), base::Value("alice3"));
    EXPECT_EQ(row->get("NXUSS"), base::Value(""));
    // Once a batch is whole again, its commit says so.
    EXPECT_TRUE(database()->saveUnameToLogin("1", "alice4"));
    EXPECT_TRUE(database()->sync());
}

// The key that protects the tickets is gone from the keychain (removed, or
// damaged and kept aside): the next run cannot read the tickets, clears them,
// says so and asks for a login instead of starting signed out in silence.
TEST_F(ZQCDBRecoveryTest, LosingTheTicketKeySignsOutWithAMessage) {
    ASSERT_TRUE(database()->saveUserToLoginWithUId("1", "ticket", "pass", "token", "1"));
    ASSERT_TRUE(database()->saveUnameToLogin("1", "alice"));
    ASSERT_TRUE(database()->sync());
    ASSERT_EQ(ZQCAccountSettings::sharedSettings()->getUserNXUSS(), "ticket");
    // Reading opened a batch, which holds the file: close it as a run ends.
    database()->sync();

    ZQCSecretStore::remove("ZQCCredentialKey");
    // The next run: a keychain that never saw the key.
    services::KeychainOptions options;
    options.folder = services::Keychain::shared()->folder();
    services::Keychain::setShared(std::make_shared<services::Keychain>(options));
    zqtest::AppTestHome::restart();
    zqtest::NotificationRecorder asked({ZQCAccountSettings::kShowLoginNotification});
    testing::internal::CaptureStderr();
    auto settings = ZQCAccountSettings::sharedSettings();
    time_.runUntilIdle();
    std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(settings->getUserUID(), "1");
    EXPECT_FALSE(settings->getUserNXUSS());
    EXPECT_FALSE(settings->getUserPtoken());
    EXPECT_EQ(asked.count(ZQCAccountSettings::kShowLoginNotification), 1u);
    EXPECT_NE(said.find("the key that protects them is lost"), std::string::npos) << said;
    EXPECT_NE(said.find("signed out"), std::string::npos) << said;
    // Said once: the cleared rows hold nothing to lose the next time.
    zqtest::AppTestHome::restart();
    testing::internal::CaptureStderr();
    ZQCAccountSettings::sharedSettings();
    time_.runUntilIdle();
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("signed out"), std::string::npos);
    EXPECT_EQ(asked.count(ZQCAccountSettings::kShowLoginNotification), 1u);
}

} // namespace
