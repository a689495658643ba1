/*
 * The account settings run here over a real login table, with virtual time and a recorder for the
 * notifications they post. Some tests write the table directly and so separate what the settings
 * read from the table from what they keep in their cached list; others go through addUserLogin and
 * removeUserLogin, which keep both in step. Work that the settings put off happens only when a
 * test advances the time or runs the loop until idle. Restarting the home shows which state was
 * stored and which was only held in memory.
 */
#include "app/account/ZQCAccountSettings.h"

#include "app/database/ZQCDBService.h"
#include "app/database/ZQCSecretStore.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/support/AppTestHome.h"
#include "mxp/core/MXPExtensionKeyPath.h"
#include "platform/base/NotificationCenter.h"

#include "support/NotificationRecorder.h"
#include "support/VirtualTime.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using Text = std::optional<std::string>;

// The account settings over a login table the test writes itself, the way
// the login roads write it.
class ZQCAccountSettingsTest : public ::testing::Test {
protected:
    // The name is derived from the uid, so "1" becomes "user1". The ptoken stays unset, and a test
    // that needs one sets it itself.
    static std::shared_ptr<UserAccountData> account(const char* uid, const char* ticket, const char* zqs) {
        auto login = std::make_shared<UserAccountData>();
        login->uID = uid;
        login->uName = std::string("user") + uid;
        login->NXUSS = ticket;
        login->uZqs = zqs;
        return login;
    }

    // One row of the login table.
    static void seed(const char* uid, Text uname, Text nxuss, Text ptoken, Text zqs) {
        const auto& db = ZQCDBService::sharedInstance();
        auto login = std::make_shared<UserAccountData>();
        login->uID = uid;
        login->uName = uname;
        login->NXUSS = nxuss;
        login->pToken = ptoken;
        login->uZqs = zqs;
        // The existing rows are loaded and saved again together with the new one, so seeding a
        // second account keeps the first. The settings are not told, and a list they have already
        // cached stays as it was.
        auto logins = db->loadUserLoginData();
        logins.push_back(login);
        ASSERT_TRUE(db->saveUserLoginData(logins).ok());
    }
    static void makeCurrent(const char* uid) {
        const auto& db = ZQCDBService::sharedInstance();
        // The old mark is cleared first, so that only the given row ends up with CURRENT set to 1.
        db->clearCurrentUserInfo();
        base::Dictionary values;
        values.set("CURRENT", 1);
        base::Dictionary condition;
        condition.set("UID", uid);
        db->db()->updateRowInLogin(values, condition);
    }

    zqtest::VirtualTime time_;
    zqtest::AppTestHome home_;
    // Declared last, so it is destroyed before the home and the virtual time.
    zqtest::NotificationRecorder posted_;
};

TEST_F(ZQCAccountSettingsTest, GettersReadTheCurrentRowOfTheLoginTable) {
    seed("1", "ann", "ticket-1", "ptoken-1", "zqs-1");
    seed("2", "bob", "ticket-2", "ptoken-2", "zqs-2");
    seed("3", std::nullopt, "ticket-3", "ptoken-3", "");
    // Made before the rows are current: the list is cached, the rest read.
    auto settings = ZQCAccountSettings::sharedSettings();
    EXPECT_FALSE(ZQCAccountSettings::checkLogin()) << "stored accounts, none current";
    EXPECT_EQ(ZQCAccountSettings::accountNumber(), 3u);

    struct Case {
        const char* current;
        Text uid, name, nxuss, ptoken, zqs;
    };
    const Case cases[] = {
        {"2", "2", "bob", "ticket-2", "ptoken-2", "zqs-2"},
        {"1", "1", "ann", "ticket-1", "ptoken-1", "zqs-1"},
        // An empty field reads as nothing.
        {"3", "3", std::nullopt, "ticket-3", "ptoken-3", std::nullopt},
    };
    // The current row changes behind the same settings object, so the getters pass only if they
    // read the table again each time. A value cached for account 2 would show up in the row for
    // account 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        makeCurrent(c.current);
        EXPECT_TRUE(ZQCAccountSettings::checkLogin());
        EXPECT_EQ(settings->getUserUID(), c.uid);
        EXPECT_EQ(settings->getUserName(), c.name);
        EXPECT_EQ(settings->getUserNXUSS(), c.nxuss);
        EXPECT_EQ(settings->getUserPtoken(), c.ptoken);
        EXPECT_EQ(settings->getUserZQS(), c.zqs);
    }
}

TEST_F(ZQCAccountSettingsTest, CheckLoginNeedsTheCachedList) {
    auto settings = ZQCAccountSettings::sharedSettings();
    // Written behind the settings' back: the database has a current row, the
    // cached list is still empty.
    seed("1", "ann", "t", "p", "z");
    makeCurrent("1");
    // The uid comes straight from the table, while checkLogin also needs an account in the cached
    // list. Code that writes the table directly has to call reGetLoginUserData before checkLogin
    // can be true.
    EXPECT_EQ(settings->getUserUID(), "1");
    EXPECT_FALSE(ZQCAccountSettings::checkLogin());
    settings->reGetLoginUserData();
    EXPECT_TRUE(ZQCAccountSettings::checkLogin());
}

TEST_F(ZQCAccountSettingsTest, MemberLevelsFromTheAccountFacts) {
    struct Case {
        const char* name;
        std::optional<base::Value> isMem;
        bool member;
        bool highMember;
    };
    // Only the texts "1" and "2" count, and a high member is a member as well. The number 2 is not
    // taken for the text "2", so it gives neither level.
    const Case cases[] = {
        {"high member", base::Value("2"), true, true},
        {"member", base::Value("1"), true, false},
        {"empty", base::Value(""), false, false},
        {"unknown level", base::Value("3"), false, false},
        {"not text", base::Value(int64_t{2}), false, false},
        {"none", std::nullopt, false, false},
    };
    auto settings = ZQCAccountSettings::sharedSettings();
    // Added once up front so that the first removal in the loop has an account to remove.
    ASSERT_TRUE(settings->addUserLogin(account("1", "t", "z")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing and adding the account again drops the level left by the previous row. Without
        // that, the "none" row, which sets nothing, would see an older value.
        ASSERT_TRUE(settings->removeUserLogin("1"));
        ASSERT_TRUE(settings->addUserLogin(account("1", "t", "z")));
        if (c.isMem)
            settings->setUserInfoToLogin(*base::Dictionary::create({{"isMem", *c.isMem}}));
        EXPECT_EQ(settings->getUserIsMemFromLogin(), c.member);
        EXPECT_EQ(settings->getUserIsHighMemFromLogin(), c.highMember);
    }
    // Nothing is stored for no value.
    settings->setUserIsMemToLogin(std::nullopt);
    settings->setUserIsMemToLogin("2");
    EXPECT_EQ(settings->getUserMemberInfo(), "2");
    // The level is kept as text among the stored facts of the login, where the getter and the
    // database must agree.
    EXPECT_EQ(ZQCDBService::sharedInstance()->userInfoOfLogin("1")->get("isMem"), base::Value("2"));
}

TEST_F(ZQCAccountSettingsTest, LoggingInMakesTheAccountCurrentEverywhere) {
    auto settings = ZQCAccountSettings::sharedSettings();
    ASSERT_TRUE(settings->addUserLogin(account("1", "ticket-1", "zqs-1")));
    EXPECT_TRUE(ZQCAccountSettings::checkLogin());
    EXPECT_EQ(settings->getUserUID(), "1");
    EXPECT_EQ(posted_.count(ZQCAccountSettings::kAccountInfoUpdateNotification), 1u);
    EXPECT_EQ(ZQCSyncSettings::getInstance()->appConfig->currUserID, "1");

    ASSERT_TRUE(settings->addUserLogin(account("2", "ticket-2", "zqs-2")));
    EXPECT_EQ(settings->getUserUID(), "2");
    ASSERT_EQ(settings->userLoginList().size(), 2u);
    EXPECT_EQ(ZQCSyncSettings::getInstance()->appConfig->currZQS, "zqs-2");
    // The same account again changes nothing observers care about.
    ASSERT_TRUE(settings->addUserLogin(account("2", "ticket-2b", "zqs-2")));
    // The two posts belong to the first login of account 1 and the first login of account 2.
    // Adding account 2 again with a new ticket posts nothing and adds no second entry.
    EXPECT_EQ(posted_.count(ZQCAccountSettings::kAccountInfoUpdateNotification), 2u);
    EXPECT_EQ(settings->userLoginList().size(), 2u);

    home_.restart();
    auto restarted = ZQCAccountSettings::sharedSettings();
    EXPECT_EQ(restarted->getUserUID(), "2");
    // The renewed ticket was saved even though nothing was announced: after the restart it is
    // "ticket-2b" and not "ticket-2".
    EXPECT_EQ(restarted->getUserNXUSS(), "ticket-2b");

    // A login with an empty uid is refused, and so is one whose uid was never set.
    EXPECT_FALSE(restarted->addUserLogin(account("", "t", "z")));
    EXPECT_FALSE(restarted->addUserLogin(std::make_shared<UserAccountData>()));
}

TEST_F(ZQCAccountSettingsTest, VisitorModeChangesAreAnnouncedWithBothModes) {
    auto settings = ZQCAccountSettings::sharedSettings();
    settings->setVisitorMode(false);
    // Visitor mode is already off at the start, so setting it to false is no change and posts
    // nothing.
    EXPECT_EQ(posted_.count(ZQCAccountSettings::kVisitorModeChangedNotification), 0u);

    settings->setVisitorMode(true);
    settings->setVisitorMode(true);
    // Two calls with true give one post, because only the first changes the mode. Its object
    // carries the old mode as 0 and the new one as 1.
    ASSERT_EQ(posted_.count(ZQCAccountSettings::kVisitorModeChangedNotification), 1u);
    auto change = posted_.posts().back().objectAs<base::Dictionary>();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->get(ZQCAccountSettings::kVisitorModeChangedFromModeKey), base::Value(int64_t{0}));
    EXPECT_EQ(change->get(ZQCAccountSettings::kVisitorModeChangedEndModeKey), base::Value(int64_t{1}));
    EXPECT_TRUE(settings->isVisitorMode());

    // A filled user name leaves visitor mode without any test.
    base::NotificationCenter::defaultCenter().post("kFillUnameSucceedNotification");
    EXPECT_FALSE(settings->isVisitorMode());
}

TEST_F(ZQCAccountSettingsTest, ALoginNotificationLeavesVisitorModeOnlyForACompleteAccount) {
    auto settings = ZQCAccountSettings::sharedSettings();
    auto nameless = account("1", "t", "z");
    // This account has a ticket and a ptoken but no user name. The finished login therefore makes
    // it valid again, yet visitor mode stays on.
    nameless->uName.reset();
    nameless->pToken = "p";
    ASSERT_TRUE(settings->addUserLogin(nameless));
    settings->setVisitorMode(true);
    settings->setIsCurrentAccountVaild(false);
    base::NotificationCenter::defaultCenter().post(ZQCAccountSettings::kUserLoginFinishNotification);
    EXPECT_TRUE(settings->isCurrentAccountVaild());
    EXPECT_TRUE(settings->isVisitorMode());

    auto complete = account("2", "t2", "z2");
    complete->pToken = "p2";
    ASSERT_TRUE(settings->addUserLogin(complete));
    // A second notification name leads to the same check, and this time the account has its user
    // name as well.
    base::NotificationCenter::defaultCenter().post("kLoginSucceedNotification");
    EXPECT_FALSE(settings->isVisitorMode());
}

// Each call keeps its own delay, and a later call neither restarts nor swallows an earlier one.
// The calls come at 0 and 0.1 seconds. Nothing has been posted at 0.25, the first post is there by
// 0.35 and the second by 0.45, so the pause lies between 0.25 and 0.35 seconds.
TEST_F(ZQCAccountSettingsTest, ShowLoginAsksTheShellAfterAPauseEveryTime) {
    auto settings = ZQCAccountSettings::sharedSettings();
    settings->showLogin();
    time_.advance(0.1);
    settings->showLogin();
    time_.advance(0.15);
    EXPECT_EQ(posted_.count(ZQCAccountSettings::kShowLoginNotification), 0u);
    time_.advance(0.1);
    EXPECT_EQ(posted_.count(ZQCAccountSettings::kShowLoginNotification), 1u);
    time_.advance(0.1);
    EXPECT_EQ(posted_.count(ZQCAccountSettings::kShowLoginNotification), 2u);

    // While a login found in the shared store is being taken, nothing shows.
    settings->setNxussForceLogin(false);
    settings->showLogin();
    // One second is well past the pause, so a post that was merely late would be counted here.
    time_.advance(1);
    EXPECT_EQ(posted_.count(ZQCAccountSettings::kShowLoginNotification), 2u);
}

TEST_F(ZQCAccountSettingsTest, TheExtensionsTicketIsInTheCredentialStoreUntilLogout) {
    auto settings = ZQCAccountSettings::sharedSettings();
    // Loads the store afresh on each call, so every check sees what is stored at that moment.
    auto stored = [] {
        return MXPExtension::stringAtPath(ZQCSecretStore::load(ZQCAccountSettings::kSharedTicketAccount),
                                          ZQCAccountSettings::kSharedTicketKey);
    };
    ASSERT_TRUE(settings->addUserLogin(account("1", "ticket-1", "z")));
    // The result is dropped, as the call is made to get the ticket copied to the store. The copy
    // may be put off, so the loop runs until idle before the store is checked.
    settings->getUserUID();
    time_.runUntilIdle();
    EXPECT_EQ(stored(), "ticket-1");
    // Not written again while it stays the same.
    ZQCSecretStore::remove(ZQCAccountSettings::kSharedTicketAccount);
    settings->getUserUID();
    time_.runUntilIdle();
    EXPECT_FALSE(stored());
    // The next account's ticket is; removing the current account hands it
    // to the one that becomes current, removing the last leaves none.
    ASSERT_TRUE(settings->addUserLogin(account("2", "ticket-2", "z")));
    settings->getUserUID();
    time_.runUntilIdle();
    EXPECT_EQ(stored(), "ticket-2");
    ASSERT_TRUE(settings->removeUserLogin("2"));
    settings->getUserUID();
    time_.runUntilIdle();
    // Ticket 1 was written once before, but ticket 2 came in between, so it counts as changed and
    // is written again.
    EXPECT_EQ(stored(), "ticket-1");
    ASSERT_TRUE(settings->removeUserLogin("1"));
    settings->getUserUID();
    time_.runUntilIdle();
    EXPECT_FALSE(stored());
}

TEST_F(ZQCAccountSettingsTest, TheBarGuideIsMarkedOnce) {
    auto settings = ZQCAccountSettings::sharedSettings();
    EXPECT_TRUE(settings->isNeedBarGuideWhenLess0());
    // The mark is stored and not just held in memory, so the settings made after the restart still
    // see it.
    settings->markBarGuideWhenLess0();
    EXPECT_FALSE(settings->isNeedBarGuideWhenLess0());
    home_.restart();
    EXPECT_FALSE(ZQCAccountSettings::sharedSettings()->isNeedBarGuideWhenLess0());
}

} // namespace
