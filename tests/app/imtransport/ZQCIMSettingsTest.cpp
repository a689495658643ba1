// The per-account IM settings file: defaults, what reaches the file and
// when, account changes and ids that must not name a folder.
#include "app/account/ZQCAccountSettings.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/settings/ZQCSyncSettings.h"

#include "platform/base/Archive.h"
#include "platform/base/FileManager.h"

#include "app/support/AppTestHome.h"

#include "support/NotificationRecorder.h"
#include "support/TestFiles.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Fixture that drives the process-wide settings object through a logged-in account and then checks
// the values in memory, the account's file under a temporary home, or both. A login makes the
// account current and reloads the settings, so a test sees what that account's file holds or,
// without a file, the defaults. The account and settings singletons outlive a test, so both are
// reset before and after it. Virtual time lets the once-a-minute rule be checked without waiting.
class ZQCIMSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZQCAccountSettings::resetForTesting();
        settings().resetForTesting();
    }
    void TearDown() override {
        settings().resetForTesting();
        ZQCAccountSettings::resetForTesting();
    }

    static ZQCIMSettings& settings() { return *ZQCIMSettings::sharedInstance(); }
    static void login(const std::string& uid) {
        auto account = std::make_shared<UserAccountData>();
        account->uID = uid;
        // ASSERT_TRUE returns only from this helper, which is why the helper is void; after a
        // failure here the test body still goes on, with the settings not reloaded.
        ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->addUserLogin(account));
        // The settings keep values in memory, so the reload is what swaps the previous account's
        // values for this one's.
        settings().reloadSettings();
    }
    fs::path fileOf(const std::string& uid) const { return home_.home().documents() / "contents" / uid / "config"; }

    zqtest::AppTestHome home_;
    zqtest::VirtualTime time_;
};

TEST_F(ZQCIMSettingsTest, ConversationsNeverConfiguredRemindAndAreActive) {
    login("1001");
    EXPECT_TRUE(settings().isReminderOpen("701000"));
    EXPECT_TRUE(settings().isActive("701000"));
    EXPECT_TRUE(settings().canApply("701000"));
    EXPECT_TRUE(settings().isPrivateLetterReminderOpen("40002"));
    EXPECT_TRUE(settings().isStrangerMsgReminderOpen("40002"));
    EXPECT_TRUE(settings().isOfficalForumLetterReminderOpen("2000000017"));
    EXPECT_FALSE(settings().isNewsHidden());
    EXPECT_FALSE(settings().getRandomRoomFreezedTime());
    // Reading must not create the file. This check has to stay ahead of the first set call below,
    // which changes a value.
    EXPECT_FALSE(fs::exists(fileOf("1001")));

    settings().setOfficalForumLetterId("2000000017", false);
    EXPECT_FALSE(settings().isOfficalForumLetterReminderOpen("2000000017"));
    settings().resetOfficalForumLetterReminderOpen("2000000017");
    EXPECT_TRUE(settings().isOfficalForumLetterReminderOpen("2000000017"));
}

TEST_F(ZQCIMSettingsTest, EveryChangeReachesTheAccountsFileAndAnotherAccountHasItsOwn) {
    login("1001");
    settings().setNewsHidden(true);
    settings().setGroupId("701000", false);
    settings().setPrivateLetterId("40002", false);
    settings().setActive("701001", false);
    settings().setServerLastGetContactsTime("1418000000");
    // Fatal on purpose: the next line takes the value of the read without looking for an error.
    ASSERT_TRUE(fs::exists(fileOf("1001")));
    const auto first = base::FileManager::readFile(fileOf("1001")).value();

    login("2002");
    EXPECT_FALSE(settings().isNewsHidden());
    // The group was switched off for 1001, so an open reminder here shows that 2002 starts from
    // the defaults and not from the values left in memory.
    EXPECT_TRUE(settings().isReminderOpen("701000"));
    settings().setAllowEggs(true);
    // Compares bytes, not settings: a change made under 2002 must leave the file of 1001 exactly
    // as it was.
    EXPECT_EQ(base::FileManager::readFile(fileOf("1001")).value(), first);

    // The first account's values come back from its file alone.
    ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->removeUserLogin("2002"));
    // With 2002 removed, 1001 is the current account again. Eggs were allowed under 2002 only, so
    // the false expected below shows that nothing was carried over.
    settings().reloadSettings();
    EXPECT_TRUE(settings().isNewsHidden());
    EXPECT_FALSE(settings().isReminderOpen("701000"));
    EXPECT_FALSE(settings().isPrivateLetterReminderOpen("40002"));
    EXPECT_FALSE(settings().isActive("701001"));
    EXPECT_FALSE(settings().allowEggs());
    EXPECT_EQ(settings().getServerLastGetContactsTime(), "1418000000");
}

TEST_F(ZQCIMSettingsTest, AnUnchangedSwitchIsNotWrittenButTheEarPieceAlwaysIs) {
    login("1001");
    // Not hidden and active are already the defaults, so neither call changes a value and no file
    // may appear.
    settings().setNewsHidden(false);
    settings().setActive("701000", true);
    EXPECT_FALSE(fs::exists(fileOf("1001")));

    zqtest::NotificationRecorder posts({ZQCIMSettings::kEarPhoneNotification});
    // The ear piece setter skips that comparison: each call writes and posts, which takes the
    // count to 1 here and to 2 after the next call.
    settings().setEarPhone(false);
    EXPECT_TRUE(fs::exists(fileOf("1001")));
    EXPECT_EQ(posts.count(ZQCIMSettings::kEarPhoneNotification), 1u);
    settings().setEarPhone(true);
    EXPECT_TRUE(settings().isEarPhoneMode());
    EXPECT_EQ(posts.count(ZQCIMSettings::kEarPhoneNotification), 2u);
}

TEST_F(ZQCIMSettingsTest, AGroupMayBeAppliedToAgainOnceAMinuteHasPassed) {
    login("1001");
    settings().setApply("701000");
    time_.advance(60);
    // The limit is exclusive: at exactly 60 seconds the group is still refused, and at 61 it may
    // be applied to again.
    EXPECT_FALSE(settings().canApply("701000"));
    time_.advance(1);
    EXPECT_TRUE(settings().canApply("701000"));
    settings().setApply("701000");
    // Removing the application lifts the wait at once; the clock does not move between these
    // calls.
    settings().removeApply("701000");
    EXPECT_TRUE(settings().canApply("701000"));

    settings().setRandomRoomFreezedTime();
    EXPECT_DOUBLE_EQ(*settings().getRandomRoomFreezedTime(), time_.clock().unixTime());
}

TEST_F(ZQCIMSettingsTest, FilesOfOtherRunsAreReadForWhatTheyHold) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"damaged", "\x01\x02not an archive"},
        {"not a dictionary",
         [] {
             // A well-formed archive with a text at its root, so decoding succeeds and it is the
             // type of the root that has to be checked. The other case already fails at decoding.
             auto bytes = base::Archive::encode(base::Value("text"));
             return std::string(bytes.value().begin(), bytes.value().end());
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(fileOf("1001").parent_path());
        // The file must be in place before the login, because the login's reload is what reads it.
        zqtest::writeFile(fileOf("1001"), c.bytes);
        login("1001");
        EXPECT_FALSE(settings().isEarPhoneMode());
        EXPECT_TRUE(settings().isReminderOpen("701000"));
    }
    // A contacts time stamp kept as a number reads as its decimal text; a
    // conversation value that is not a dictionary reads as the defaults.
    auto stored = base::Dictionary::create({{"ServerLastGetContactsTime", int64_t{1418000123}}, {"701000", "x"}});
    auto bytes = base::Archive::encode(base::Value(stored));
    zqtest::writeFile(fileOf("1001"), std::string(bytes.value().begin(), bytes.value().end()));
    // 1001 is still logged in from the loop, so a reload alone picks up the new file.
    settings().reloadSettings();
    EXPECT_EQ(settings().getServerLastGetContactsTime(), "1418000123");
    EXPECT_TRUE(settings().isReminderOpen("701000"));
    // The stored value for this id is the text x; setting a switch must replace it with something
    // that reads back, not fail on the wrong type.
    settings().setGroupId("701000", false);
    EXPECT_FALSE(settings().isReminderOpen("701000"));
}

TEST_F(ZQCIMSettingsTest, OnlyADecimalUserIdNamesAFolder) {
    // Each id breaks the decimal rule in its own way. Joined to documents/contents, the first
    // would climb two levels and land beside documents, the second would make nested folders, the
    // empty one would name contents itself, and the last is a number but has a sign.
    for (const char* uid : {"../../escape", "12/34", "", "-5"}) {
        SCOPED_TRACE(uid);
        // Drops the account of the previous round, so that the empty case runs with nobody logged
        // in.
        ZQCAccountSettings::resetForTesting();
        if (*uid != '\0')
            login(uid);
        else
            settings().reloadSettings();
        EXPECT_FALSE(settings().settingsPath());
        settings().setNewsHidden(true);
        // The value lives in memory only.
        EXPECT_TRUE(settings().isNewsHidden());
        // With no path there is nothing to read back, so the reload returns the switch to its
        // default.
        settings().reloadSettings();
        EXPECT_FALSE(settings().isNewsHidden());
    }
    EXPECT_FALSE(fs::exists(home_.home().documents() / "contents"));
    EXPECT_FALSE(fs::exists(home_.home().root() / "escape"));
}

TEST_F(ZQCIMSettingsTest, TheSynchronisedReminderSwitchesAreTakenOnlyWhereGiven) {
    login("1001");
    // These three start switched on, so that a switch turned off by the copy can be told from one
    // left alone: mention is given as 0 and must go off, while fans is not given and must stay on.
    settings().setAtMeReminder(true);
    settings().setNewFansReminder(true);
    settings().setWonderfulPushReminder(true);
    auto& sync = *ZQCSyncSettings::getInstance();
    sync.appConfig = std::make_shared<AppConfigData>();
    sync.appConfig->replyMeStatus = "1";
    sync.appConfig->atMeStatus = "0";
    sync.noticeConfig = std::make_shared<NoticeConfig>();
    sync.noticeConfig->allNotice = "YES";
    settings().copyReminderSwitches();

    struct Expected {
        const char* name;
        bool on;
        bool actual;
    };
    // Reloading before the values are gathered makes them come from the file, so the copy must
    // have saved them and not just changed memory. The table reads the switches as it is built, so
    // the order matters.
    settings().reloadSettings();
    const Expected expected[] = {
        {"reply", true, settings().isReplyMeReminderOpen()},
        {"mention", false, settings().isAtMeReminderOpen()},
        // Not given: left as they were.
        {"fans", true, settings().isNewFansReminderOpen()},
        {"owner", true, settings().isMasterReminderOpen()},
        {"featured", true, settings().isWonderfulPushReminderOpen()},
    };
    for (const auto& e : expected)
        EXPECT_EQ(e.actual, e.on) << e.name;

    // Values equal to the stored ones write nothing.
    fs::remove(fileOf("1001"));
    settings().copyReminderSwitches();
    EXPECT_FALSE(fs::exists(fileOf("1001")));
}

} // namespace
