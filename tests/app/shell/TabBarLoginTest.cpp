/*
 * Drives a tab bar controller's login handling against a scripted peer server. A login reaches it
 * in three ways: as a model handed in directly, from a record in a shared keychain group, or from
 * the account settings where it is already stored. The tests set the state through singletons,
 * call the tab bar, then read back the settings, the recorded requests and the posted
 * notifications. That state is process-wide, so the fixture resets it both before and after a
 * test. Results that need the network are awaited by running the main loop, and results that must
 * not come are given a short fixed wait.
 */
#include "app/models/UserModelFixture.h"

#include "app/account/ZQCPassportLogin.h"
#include "app/account/ZQCSharedLoginStore.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/login/ZQCAccountModel.h"
#include "app/shell/ZQCTabBarController.h"
#include "app/shell/ZQClientAppDelegate.h"

#include "platform/services/Keychain.h"
#include "platform/ui/controls/AlertViewBase.h"

#include "support/MainLoopWait.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr const char* kSharedGroup = "ZQ00000000.com.nuvex.shared";

// A null argument leaves its field unset, while "" sets it to an empty string, so a case can tell
// a missing value from a blank one.
PAQILoginModel loginModel(const char* uid, const char* uname, const char* nxuss, const char* ptoken) {
    auto text = [](const char* value) {
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    PAQILoginModel model;
    model.uid = text(uid);
    model.uname = text(uname);
    model.nxuss = text(nxuss);
    model.ptoken = text(ptoken);
    return model;
}

// The tab bar's login road against the peer: stored logins, the token fetch,
// the ticket checks, and a keychain of the test's own holding the login the
// maker's applications share.
class TabBarLoginTest : public zqtest::UserModelFixture {
protected:
    // The order matters: the keychain must be the shared one before logout and the creation of the
    // tab bar, so that a lookup through the shared keychain during either finds the test's own
    // folder.
    void SetUp() override {
        zqtest::UserModelFixture::SetUp();
        services::KeychainOptions options;
        options.folder = home_.home().library() / "Keychain";
        options.sharedGroups = {kSharedGroup};
        keychain_ = std::make_shared<services::Keychain>(options);
        services::Keychain::setShared(keychain_);
        logout();
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
        tabBar_ = ZQCTabBarController::create();
    }
    // The tab bar is released first, while the keychain and the settings it works with are still
    // in place; the base fixture goes last.
    void TearDown() override {
        tabBar_.reset();
        // The tab bar may have shown a notice's alert meanwhile.
        ui::AlertViewBase::resetForTesting();
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
        logout();
        // Drops only the process-wide reference; keychain_ keeps the object alive until the
        // fixture itself is destroyed.
        services::Keychain::setShared(nullptr);
        zqtest::UserModelFixture::TearDown();
    }

    // Writes the shared login record as the passport of another application does.
    void shareLogin(const std::string& record) {
        // The record goes in as raw bytes without a check, which lets a test share text that is
        // not JSON.
        services::KeychainItem item;
        item.service = ZQCSharedLoginStore::kService;
        item.account = ZQCSharedLoginStore::kAccount;
        item.accessGroup = kSharedGroup;
        item.data = base::Data(record.begin(), record.end());
        // A failed ASSERT leaves only this helper, so the calling test would still run on.
        ASSERT_EQ(keychain_->add(item), services::KeychainStatus::Success);
    }

    // The code is sent as JSON text, not as a number: "0" gives {"error_code": "0"}.
    void answerLogin(const char* errorCode) {
        replyJson("/c/s/login", std::string(R"({"error_code": ")") + errorCode + R"("})");
    }

    // Runs the loop a short while, for something that must not happen.
    static bool happensSoon(const std::function<bool()>& done) {
        // The callers expect false, so a passing check uses up the whole 400 ms; only a predicate
        // that turns true can end the wait early.
        return zqtest::runUntil(done, false, std::chrono::milliseconds(400));
    }

    static std::optional<std::string> currentUid() { return ZQCAccountSettings::sharedSettings()->getUserUID(); }

    std::shared_ptr<services::Keychain> keychain_;
    std::shared_ptr<ZQCTabBarController> tabBar_;
};

// Each case starts logged out, in visitor mode and with a new tab bar. Adoption has to show in
// four places together: the uid is set, the finish notification is posted once, visitor mode ends,
// and handleAccountCheckFinished returns true. A model with one missing or blank field must change
// none of them.
TEST_F(TabBarLoginTest, OnlyCompleteModelsBecomeTheAccount) {
    struct Case {
        const char* name;
        PAQILoginModel model;
        bool adopted;
    };
    const Case cases[] = {
        {"complete", loginModel("2001", "ann", "ticket-a", "ptoken-a"), true},
        {"no pass token", loginModel("2001", "ann", "ticket-a", nullptr), false},
        {"empty ticket", loginModel("2001", "ann", "", "ptoken-a"), false},
        {"no name yet", loginModel("2001", "", "ticket-a", "ptoken-a"), false},
        {"no user id", loginModel(nullptr, "ann", "ticket-a", "ptoken-a"), false},
    };
    replyJson("/c/s/zqs", R"({"error_code": "0", "zqs": "anti-1"})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logout();
        // Visitor mode is switched on so that its end can be seen; after a rejected model it must
        // still be on.
        ZQCAccountSettings::sharedSettings()->setVisitorMode(true);
        tabBar_ = ZQCTabBarController::create();
        // Created for each case and before the call, so the counts start at zero and a
        // notification posted inside handleLoginModel is not missed.
        zqtest::NotificationRecorder posts({ZQCTabBarController::kUserLoginFinishNotification,
                                            ZQCTabBarController::kHandlePAQIModelSuccessNotification});
        tabBar_->handleLoginModel(c.model);
        EXPECT_EQ(currentUid().has_value(), c.adopted);
        // The main loop has not run yet, so the finish notification must have been posted before
        // handleLoginModel returned. It does not wait for the token fetch, whose own notification
        // is awaited below.
        EXPECT_EQ(posts.count(ZQCTabBarController::kUserLoginFinishNotification), c.adopted ? 1u : 0u);
        EXPECT_EQ(ZQCAccountSettings::sharedSettings()->isVisitorMode(), !c.adopted);
        EXPECT_EQ(tabBar_->handleAccountCheckFinished(), c.adopted);
        if (!c.adopted)
            continue;
        const auto& settings = ZQCAccountSettings::sharedSettings();
        EXPECT_EQ(settings->getUserName(), "ann");
        EXPECT_EQ(settings->getUserNXUSS(), "ticket-a");
        EXPECT_EQ(settings->getUserPtoken(), "ptoken-a");
        // The token fetch carries the ticket in the form, then stores the token.
        ASSERT_TRUE(runUntil([&] { return posts.count(ZQCTabBarController::kHandlePAQIModelSuccessNotification); }));
        expectForm(server_.requestsTo("/c/s/zqs").back(), {{"NXUSS", "ticket-a"}});
        EXPECT_EQ(settings->getUserZQS(), "anti-1");
    }
}

// There is no logout between the cases: the second hands in a login that is already the current
// one, and the token fetch must go out all the same.
TEST_F(TabBarLoginTest, TokenFetchThatFailsSaysSoAndKeepsTheLogin) {
    struct Case {
        const char* name;
        const char* reply;
        bool failedToast;
    };
    const Case cases[] = {
        {"server error", R"({"error_code": "1", "error_msg": "no"})", true},
        // Finished without a token: nothing is saved and nothing said.
        {"no token", R"({"error_code": "0"})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.clearRecords();
        // A failure toast left over from the first case would break the visibility check of the
        // second.
        ZQCProgressHUD::dismiss();
        replyJson("/c/s/zqs", c.reply);
        tabBar_->handleLoginModel(loginModel("2002", "bob", "ticket-b", "ptoken-b"));
        // Waiting for the request first means that the 400 ms below start only once the fetch has
        // reached the peer.
        ASSERT_TRUE(runUntil([&] { return !server_.requestsTo("/c/s/zqs").empty(); }));
        if (c.failedToast) {
            ASSERT_TRUE(runUntil([] { return ZQCProgressHUD::current().text == "登录失败，请重新再试"; }));
        } else {
            EXPECT_FALSE(happensSoon([] { return ZQCProgressHUD::isVisible(); }));
        }
        EXPECT_EQ(currentUid(), "2002");
        EXPECT_FALSE(ZQCAccountSettings::sharedSettings()->getUserZQS());
    }
}

// The shared record is written once and serves all four cases; only the peer's answer changes.
// Logging out must therefore leave the record in place, or the later cases would have no ticket to
// send.
TEST_F(TabBarLoginTest, SharedLoginIsAdoptedOnlyAfterTheServiceAcceptedItsTicket) {
    struct Case {
        const char* name;
        const char* loginAnswer; // nullptr: the peer does not know the path
        bool adopted;
    };
    const Case cases[] = {
        {"accepted", "0", true},
        {"ticket expired", "1990006", false},
        {"other refusal", "1", false},
        {"no answer", nullptr, false},
    };
    replyJson("/c/s/zqs", R"({"error_code": "0", "zqs": "anti-2"})");
    shareLogin(R"({"uid": "3001", "uname": "cat", "nxuss": "shared-ticket", "ptoken": "shared-ptoken"})");
    // The sharing store is private to this user: files of mode 0600 only.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(keychain_->folder())) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(zqtest::permissionsOf(entry.path()), 0600u) << entry.path();
        }
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.clearRecords();
        logout();
        // The lambda copies the pointer to the string literal, not a reference to the case, so the
        // route does not depend on the local table. A null pointer becomes a plain 404 without any
        // error code.
        server_.route("/c/s/login", [code = c.loginAnswer](const peer::Request&) {
            return code ? peer::Response::json(std::string(R"({"error_code": ")") + code + R"("})")
                        : peer::Response::text("not here", 404);
        });
        // The same tab bar is asked in every case and must send a request each time; the limit of
        // one check per process is tested below for a stored login.
        tabBar_->accountCheck();
        // Nothing is adopted before the answer.
        EXPECT_FALSE(currentUid());
        // No intro pages opened, so none will turn the forced login back on.
        EXPECT_TRUE(ZQCAccountSettings::sharedSettings()->nxussForceLogin());
        // For a shared record the nxuss value goes out under this key, whereas a stored login
        // sends its pass token under the same key.
        expectForm(requestTo("/c/s/login"), {{"nxusstoken", "shared-ticket"}});
        if (c.adopted) {
            ASSERT_TRUE(runUntil([] { return currentUid().has_value(); }));
            EXPECT_EQ(ZQCAccountSettings::sharedSettings()->getUserNXUSS(), "shared-ticket");
        } else {
            EXPECT_FALSE(happensSoon([] { return currentUid().has_value(); }));
        }
    }
}

// A blank name, a uid given as a JSON number and bytes that do not parse must each be turned down
// locally, without costing a request.
TEST_F(TabBarLoginTest, SharedRecordsThatCannotBeAdoptedAreNotSent) {
    const char* records[] = {
        R"({"uid": "3002", "uname": "", "nxuss": "t", "ptoken": "p"})",
        R"({"uid": 3002, "uname": "dog", "nxuss": "t", "ptoken": "p"})",
        "not json at all",
    };
    for (const char* record : records) {
        SCOPED_TRACE(record);
        // Clears the record of the previous pass so that only the new one can be found. On the
        // first pass there is nothing to remove, hence the result is not looked at.
        keychain_->remove({.service = ZQCSharedLoginStore::kService});
        shareLogin(record);
        tabBar_->accountCheck();
        EXPECT_FALSE(happensSoon([&] { return !server_.requestsTo("/c/s/login").empty(); }));
        EXPECT_FALSE(currentUid());
    }
}

// A refused ticket does not log the account out: uid and ticket stay, only the validity mark
// drops, and handleAccountCheckFinished still returns true.
TEST_F(TabBarLoginTest, StoredLoginIsCheckedOncePerProcessAndAnExpiredTicketAsksForALogin) {
    auto config = ZQCSyncSettings::getInstance()->configInfo;
    ASSERT_TRUE(config);
    // The stored value has to match the current marker, because the check is held back while the
    // intro is due, as the next test shows.
    config->isFirstShowIntro = ZQClientAppDelegate::kVersionMarker;
    auto account = std::make_shared<UserAccountData>();
    account->uID = "4001";
    // Ticket and pass token differ on purpose in value, so the form sent to the peer reveals which
    // of the two was used.
    account->NXUSS = "stored-ticket";
    account->pToken = "stored-ptoken";
    ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->addUserLogin(account));
    answerLogin("1990006");
    zqtest::NotificationRecorder shown({ZQCAccountSettings::kShowLoginNotification});

    tabBar_->accountCheck();
    // This second call comes before the main loop has run, so the first check is still without a
    // handled answer.
    tabBar_->accountCheck();
    // The service takes the pass token for this check.
    expectForm(requestTo("/c/s/login"), {{"nxusstoken", "stored-ptoken"}});
    // The passport holds nothing to log the account in again with: the
    // forced login page, and the account is marked as not valid.
    ASSERT_TRUE(runUntil([&] { return shown.count(ZQCAccountSettings::kShowLoginNotification) == 1; }));
    EXPECT_FALSE(ZQCAccountSettings::sharedSettings()->isCurrentAccountVaild());
    EXPECT_EQ(ZQCAccountSettings::sharedSettings()->getUserNXUSS(), "stored-ticket");
    EXPECT_EQ(currentUid(), "4001");
    EXPECT_TRUE(tabBar_->handleAccountCheckFinished());
}

// An older intro version makes isFirstShowIntro true, and then no request may go out although the
// peer would accept the login. The finished check still returns true for the logged-in account.
TEST_F(TabBarLoginTest, StoredLoginIsNotCheckedWhileTheIntroIsDue) {
    ZQCSyncSettings::getInstance()->configInfo->isFirstShowIntro = "6.7.0.0";
    login("4002");
    answerLogin("0");
    EXPECT_TRUE(ZQCTabBarController::isFirstShowIntro());
    tabBar_->accountCheck();
    EXPECT_TRUE(tabBar_->handleAccountCheckFinished());
    EXPECT_FALSE(happensSoon([&] { return !server_.requestsTo("/c/s/login").empty(); }));
}

// Each of the three gates returns the mode itself: true for a visitor, false otherwise.
TEST_F(TabBarLoginTest, VisitorGatesAnswerByTheMode) {
    for (const bool visitor : {true, false}) {
        SCOPED_TRACE(visitor);
        ZQCAccountSettings::sharedSettings()->setVisitorMode(visitor);
        // The last reset happens in the pass with visitor mode off, so the count of two below also
        // shows that the gates log nothing in that mode.
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        EXPECT_EQ(tabBar_->checkVisitorModeAndGotoRegister(), visitor);
        EXPECT_EQ(tabBar_->checkVisitorModeAndGotoLogin(), visitor);
        EXPECT_EQ(tabBar_->checkVisitorModeAndShowForceLogin(), visitor);
    }
    tabBar_->goToLoginFromForce();
    tabBar_->goToRegFromForce();
    const auto& records = ZQCNewStatisticLogService::sharedInstance()->records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "notlogin_4");
    EXPECT_EQ(records[1].text, "notlogin_3");
}

// Reading and completeness are separate results. Any object in the table gives a model, even with
// a number, a null or a gap in a field, but such a model is incomplete. An array, empty text or a
// cut-off object gives no model at all.
TEST(SharedLoginRecord, ReadsOnlyTextFieldsOfAnObject) {
    struct Case {
        const char* record;
        bool read;
        bool complete;
    };
    const Case cases[] = {
        {R"({"uid": "1", "uname": "a", "nxuss": "t", "ptoken": "p"})", true, true},
        {R"({"uid": "1", "uname": "a", "nxuss": "t"})", true, false},
        {R"({"uid": 1, "uname": "a", "nxuss": "t", "ptoken": "p"})", true, false},
        {R"({"uid": "1", "uname": null, "nxuss": "t", "ptoken": "p"})", true, false},
        {R"(["1", "a", "t", "p"])", false, false},
        {"", false, false},
        {"{\"uid\": \"1\"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const std::string text = c.record;
        const auto model = ZQCPassportLogin::fromRecord(base::Data(text.begin(), text.end()));
        EXPECT_EQ(model.has_value(), c.read);
        // The && keeps an empty optional from being dereferenced and makes an unread record count
        // as incomplete.
        EXPECT_EQ(model && ZQCPassportLogin::isComplete(*model), c.complete);
    }
}

} // namespace
