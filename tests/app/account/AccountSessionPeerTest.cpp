// The account settings' session against the peer: the anti-forgery token,
// logout and the account reset, and what a rejected ticket leads to.
#include "app/models/UserModelFixture.h"

#include "app/database/ZQCDBService.h"
#include "app/request/ZQCServerAPI.h"
#include "app/services/ZQCApnsPushManager.h"

#include "peer/AccountCommands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace {

using Text = std::optional<std::string>;

// The push manager is a shared instance that outlives a single test, so it is reset on both sides
// of each one. Otherwise a push token stored by one test could go out with another test's logout.
class AccountSessionPeerTest : public zqtest::UserModelFixture {
protected:
    void SetUp() override {
        // The fixture's own set-up comes first and its tear-down last, so the steps added here run
        // while the fixture is in place.
        zqtest::UserModelFixture::SetUp();
        accounts_ = peer::AccountCommands::install(server_, kSignSuffix);
        ZQCApnsPushManager::sharedZQCApnsPushManager()->resetForTesting();
    }
    void TearDown() override {
        ZQCApnsPushManager::sharedZQCApnsPushManager()->resetForTesting();
        zqtest::UserModelFixture::TearDown();
    }

    // A stored account as a login road leaves it; the last one is current.
    static void store(const char* uid, Text uname, const char* ticket) {
        // The ptoken is derived from the uid, so uid "1" gets "ptoken-1". A failed ASSERT in this
        // helper returns from the helper only, and the test goes on.
        auto login = std::make_shared<UserAccountData>();
        login->uID = uid;
        login->uName = std::move(uname);
        login->NXUSS = ticket;
        login->pToken = std::string("ptoken-") + uid;
        ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->addUserLogin(login));
    }
    static bool hasRow(const char* uid) {
        // The lookup may give null or an empty row, and both count as no row.
        auto row = ZQCDBService::sharedInstance()->getUserInLogin(std::string(uid));
        return row && !row->empty();
    }
    // Runs the loop a short while, for something that must not happen.
    static bool happensSoon(const std::function<bool()>& done) {
        // The wait ends early only if the condition comes true. A check that expects false
        // therefore spends the whole 500 ms.
        return zqtest::runUntil(done, false, std::chrono::milliseconds(500));
    }
    // A forum call the service answers with `errno`.
    void failCall(const std::string& path, const char* errorNumber) {
        // The answer has to be in place before the call is made. The call is kept in a member so
        // that it lives on after this helper returns, until the next failCall replaces it.
        replyJson(path, std::string(R"({"error_code": ")") + errorNumber + R"(", "error_msg": "x"})");
        call_ = ZQCServerAPI::create();
        // The completion does nothing, because the outcome is read from the call's state.
        call_->accessAPI(path, base::Dictionary::create({{"fid", "1"}}), [](MXPServerAPI&) {});
        ASSERT_TRUE(runUntil([&] { return call_->state() == MXPServerAPI::kFailed; }));
    }

    std::shared_ptr<peer::AccountCommands> accounts_;
    std::shared_ptr<ZQCServerAPI> call_;
};

TEST_F(AccountSessionPeerTest, TheTokenFetchSavesTheTokenOrSaysItFailed) {
    store("1", "ann", "ticket-1");
    zqtest::NotificationRecorder posts(
        {ZQCAccountSettings::kFetchZqsInfoSuccessNotification, ZQCAccountSettings::kFetchZqsInfoFailedNotification});
    const auto& settings = ZQCAccountSettings::sharedSettings();
    settings->fetchZQSWithUId(std::string("1"), std::string("ticket-1"));
    ASSERT_TRUE(runUntil([&] { return posts.count(ZQCAccountSettings::kFetchZqsInfoSuccessNotification) == 1; }));
    expectForm(requestTo("/c/s/zqs"), {{"NXUSS", "ticket-1"}});
    EXPECT_EQ(settings->getUserZQS(), peer::AccountCommands::zqsOfTicket("ticket-1"));

    // An answer without a token saves nothing and says nothing.
    replyJson("/c/s/zqs", R"({"error_code": "0"})");
    settings->fetchZQSWithUId(std::string("1"), std::string("ticket-1"));
    // The request has to reach the server first, or the quiet wait below could end before there
    // was an answer to react to.
    ASSERT_TRUE(runUntil([&] { return server_.requestsTo("/c/s/zqs").size() == 2; }));
    // The one post allowed here is the success of the first fetch. Both outcomes are recorded, so
    // a second post of either kind would end the wait and fail the check.
    EXPECT_FALSE(happensSoon([&] { return posts.posts().size() > 1; }));
    EXPECT_EQ(settings->getUserZQS(), peer::AccountCommands::zqsOfTicket("ticket-1"));

    // A refusal is a failure; the stored token stays.
    replyJson("/c/s/zqs", R"({"error_code": "230001", "error_msg": "busy"})");
    settings->fetchZQSWithUId(std::string("1"), std::string("ticket-1"));
    ASSERT_TRUE(runUntil([&] { return posts.count(ZQCAccountSettings::kFetchZqsInfoFailedNotification) == 1; }));
    EXPECT_EQ(settings->getUserZQS(), peer::AccountCommands::zqsOfTicket("ticket-1"));

    // Without a ticket nothing is sent, and that is a failure too.
    settings->fetchZQSWithUId(std::string("1"), std::nullopt);
    // The loop is not run before this check, so the failure must be posted before fetchZQSWithUId
    // returns. The count of 2 is the refusal above plus this call.
    EXPECT_EQ(posts.count(ZQCAccountSettings::kFetchZqsInfoFailedNotification), 2u);
    // The three requests are the success, the answer without a token and the refusal. The call
    // without a ticket adds none.
    EXPECT_EQ(server_.requestsTo("/c/s/zqs").size(), 3u);
}

// The loop does not run between the two fetches, so the second starts while the first is still
// open. One success and no failure must come out of the pair: the replaced fetch may not report
// its own end as a failure, or observers would see an error for a token that did arrive.
TEST_F(AccountSessionPeerTest, AFetchANewerOneReplacedEndsWithoutAWord) {
    store("1", "ann", "ticket-1");
    zqtest::NotificationRecorder posts(
        {ZQCAccountSettings::kFetchZqsInfoSuccessNotification, ZQCAccountSettings::kFetchZqsInfoFailedNotification});
    const auto& settings = ZQCAccountSettings::sharedSettings();
    settings->fetchZQSWithUId(std::string("1"), std::string("ticket-1"));
    settings->fetchZQSWithUId(std::string("1"), std::string("ticket-1"));
    ASSERT_TRUE(runUntil([&] { return posts.count(ZQCAccountSettings::kFetchZqsInfoSuccessNotification) == 1; }));
    EXPECT_FALSE(happensSoon([&] { return posts.posts().size() > 1; }));
    EXPECT_EQ(posts.count(ZQCAccountSettings::kFetchZqsInfoFailedNotification), 0u);
}

TEST_F(AccountSessionPeerTest, ALateTokenForAnAccountLoggedOutMeanwhileBringsNothingBack) {
    store("1", "ann", "ticket-1");
    const auto& settings = ZQCAccountSettings::sharedSettings();
    settings->fetchZQSWithUId(std::string("1"), std::string("ticket-1"));
    // The account goes after the fetch has started and before the loop runs, so the answer is
    // bound to find it gone. Saving the token must not create the row again.
    ASSERT_TRUE(settings->removeUserLogin("1"));
    ASSERT_TRUE(runUntil([&] { return !server_.requestsTo("/c/s/zqs").empty(); }));
    EXPECT_FALSE(happensSoon([] { return hasRow("1"); }));
    EXPECT_TRUE(settings->userLoginList().empty());
}

TEST_F(AccountSessionPeerTest, LogoutEndsTheSessionAndMakesTheNextAccountCurrent) {
    // Stored before the logout, because the logout request carries it as "token".
    ZQCApnsPushManager::sharedZQCApnsPushManager()->storeApnsToken("push-token");
    store("1", "ann", "ticket-1");
    store("2", "bob", "ticket-2");
    zqtest::NotificationRecorder posts({ZQCAccountSettings::kAccountInfoUpdateNotification});
    const auto& settings = ZQCAccountSettings::sharedSettings();

    // An account not in the list: nothing at all.
    settings->logout(std::string("9"));
    settings->logout(std::string(""));
    // An unknown uid and an empty one are both ignored, which also makes the post checked further
    // down the first one recorded.
    EXPECT_EQ(posts.posts().size(), 0u);

    settings->logout(std::string("2"));
    expectForm(requestTo("/c/s/logout"), {{"NXUSS_LOGOUT", "ticket-2"}, {"token", "push-token"}});
    EXPECT_FALSE(hasRow("2"));
    // Account 2 was current, so account 1 takes over. The login table, the cached list and the app
    // config have to agree on that.
    EXPECT_EQ(settings->getUserUID(), "1");
    EXPECT_EQ(settings->userLoginList().size(), 1u);
    EXPECT_EQ(ZQCSyncSettings::getInstance()->appConfig->currUserID, "1");
    ASSERT_EQ(posts.posts().size(), 1u);
    auto object = posts.posts()[0].objectAs<base::Dictionary>();
    ASSERT_TRUE(object);
    EXPECT_EQ(object->get(ZQCAccountSettings::kDelInactiveUserKey), base::Value(true));
    // The service ended that session.
    settings->fetchZQSWithUId(std::string("1"), std::string("ticket-2"));
    // Ticket 2 is used again under uid 1 after its logout. The peer rejects it, and the rejection
    // shows as the current account turning invalid.
    ASSERT_TRUE(runUntil([&] { return settings->isCurrentAccountVaild() == false; }));
}

// Three accounts are stored and the last one, 3, is current. They are logged out in the order 1,
// 2, 3, so that the current account is still 3 while the other two are dealt with.
TEST_F(AccountSessionPeerTest, LogoutWithoutReloginOrOfAnotherAccountMakesNobodyElseCurrent) {
    store("1", "ann", "ticket-1");
    store("2", std::nullopt, "ticket-2");
    store("3", "cat", "ticket-3");
    const auto& settings = ZQCAccountSettings::sharedSettings();

    // Not the current account: the current one stays.
    settings->logout(std::string("1"));
    EXPECT_FALSE(hasRow("1"));
    EXPECT_EQ(settings->getUserUID(), "3");
    // A row without a user name is neither deleted nor made current.
    settings->logout(std::string("2"));
    EXPECT_TRUE(hasRow("2"));
    EXPECT_EQ(settings->getUserUID(), "3");
    // The choice to exit the current account leaves none current.
    settings->logout(std::string("3"), false);
    EXPECT_FALSE(hasRow("3"));
    // No row is marked current any more, so there is no uid to read and checkLogin is false.
    EXPECT_FALSE(settings->getUserUID());
    EXPECT_FALSE(ZQCAccountSettings::checkLogin());
    // All three logouts reach the service, the one for account 2 included, although its row was
    // kept.
    ASSERT_TRUE(runUntil([&] { return server_.requestsTo("/c/s/logout").size() == 3; }));
}

// With no account left to take over, the change must still be posted exactly once, or observers
// would go on showing the account that is gone.
TEST_F(AccountSessionPeerTest, TheLastAccountsLogoutStillAnnouncesTheChange) {
    store("1", "ann", "ticket-1");
    zqtest::NotificationRecorder posts({ZQCAccountSettings::kAccountInfoUpdateNotification});
    ZQCAccountSettings::sharedSettings()->logout(std::string("1"));
    EXPECT_FALSE(hasRow("1"));
    EXPECT_TRUE(ZQCAccountSettings::sharedSettings()->userLoginList().empty());
    EXPECT_FALSE(ZQCAccountSettings::checkLogin());
    EXPECT_EQ(posts.posts().size(), 1u);
}

TEST_F(AccountSessionPeerTest, RefusedCallsLeadToTheForcedLoginPageOrNothing) {
    struct Case {
        const char* name;
        const char* path;
        const char* errorNumber;
        bool loginShown;
    };
    // Path and error number decide together. Error 1 shows the login page for the forum page and
    // the token call but not for the comment list or the recent messages, and error 5 does not
    // show it even on the forum page path.
    const Case cases[] = {
        // The passport holds nothing to log in again with: the page at once.
        {"rejected ticket", "/c/f/frs/page", "1", true},
        {"log in again", "/c/f/frs/page", "320022", true},
        // A fresh ticket rejected again ends the road instead of looping.
        {"token call", "/c/s/zqs", "1", true},
        {"comment list", "/c/s/comlist", "1", false},
        {"recent messages", "/c/s/recentmsg", "1", false},
        {"other error", "/c/f/frs/page", "5", false},
    };
    store("1", "ann", "ticket-1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& settings = ZQCAccountSettings::sharedSettings();
        // An earlier row may have left the account invalid, so each row starts from a valid one.
        // The recorder is new for each row too, which lets the counts start at zero.
        settings->setIsCurrentAccountVaild(true);
        zqtest::NotificationRecorder shown({ZQCAccountSettings::kShowLoginNotification});
        failCall(c.path, c.errorNumber);
        if (c.loginShown) {
            ASSERT_TRUE(runUntil([&] { return shown.posts().size() == 1; }));
        } else {
            EXPECT_FALSE(happensSoon([&] { return !shown.posts().empty(); }));
        }
        // Only error 1 on a path that shows the login page makes the account invalid. "1" on
        // /c/f/frs/page gives false, "320022" on the same path gives true although the page is
        // shown, and "1" on /c/s/comlist gives true.
        EXPECT_EQ(settings->isCurrentAccountVaild(), std::string(c.errorNumber) != "1" || !c.loginShown);
    }
}

} // namespace
