// An account without a user name, against the peer: the passport's user
// information decides the road, and the alert checks and takes a name.
#include "app/models/UserModelFixture.h"
#include "app/support/AppPassport.h"

#include "paqi/model/PAQILoginModel.h"
#include "app/login/ZQCNoUserNameAlertView.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/shell/ZQCTabBarController.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "peer/ForumApi.h"
#include "peer/ScriptedReply.h"
#include "peer/ShellCommands.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

namespace {

// Drives the tab bar controller with a passport login and a user information dictionary, then
// works the alert it puts up through the alert's own buttons. Requests go to the peer on server_
// and come back on the real clock, so the tests poll with runUntil for each answer's effect. What
// they check is mostly shared state: the stored account, the toast, the posted notifications and
// what the peer recorded. That state outlives a test, so setup and teardown both log out.
class MissingUserNameTest : public zqtest::UserModelFixture {
protected:
    // The base fixture comes first because server_ and home_ are used right after it. The window
    // is key and visible before the tab bar exists, since the alert is expected to land in it.
    void SetUp() override {
        zqtest::UserModelFixture::SetUp();
        peer::ForumApi::install(server_, kSignSuffix);
        passport_ = std::make_unique<zqtest::AppPassport>(server_, home_.home().library() / "Keychain");
        logout();
        window_ = ui::Window::create({0, 0, 768, 1024});
        window_->makeKeyAndVisible();
        tabBar_ = ZQCTabBarController::create();
    }
    // Undoes the setup from the top: screens, then window, then passport, and the base fixture
    // last. The passport was built on server_, so it goes before the base cleans up.
    void TearDown() override {
        tabBar_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        // One test leaves the simulated status at NotReachable. Both the platform's status and the
        // service's own are shared, so a later test would otherwise start offline.
        net::Reachability::resetForTesting();
        ZQCReachabilityService::sharedInstance()->resetForTesting();
        logout();
        passport_.reset();
        zqtest::UserModelFixture::TearDown();
    }

    // A passport login without a user name.
    PAQILoginModel nameless() {
        // Logs in once per test and keeps the result. The ticket a test compares later is
        // therefore the one the alert was given.
        if (!nameless_)
            nameless_ = passport_->loggedIn("6006");
        return *nameless_;
    }
    // The empty username is what brings the alert up. Returns whatever the tab bar holds
    // afterwards, which may be null, so callers assert it before use.
    std::shared_ptr<ZQCNoUserNameAlertView> showAlert() {
        tabBar_->handleUserInfoAnswer(nameless(), base::Dictionary::create({{"username", ""}}));
        return tabBar_->noUserAlertView();
    }
    // The button's own tap (this test runs on the real clock, with the peer).
    static void tap(const std::shared_ptr<ui::Button>& button) {
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }
    // Types the name and taps a button, then waits for the alert's answer.
    void typeAndTap(const std::shared_ptr<ZQCNoUserNameAlertView>& alert, const std::string& name,
                    const std::shared_ptr<ui::Button>& button, const std::string& path) {
        // A toast still showing would take the tap.
        ZQCProgressHUD::dismiss();
        alert->userNameTxtField()->setText(name);
        // Counting first keeps earlier requests to the same path from ending the wait. On a third
        // tap before is 2, and the wait needs a third request.
        const size_t before = server_.requestsTo(path).size();
        tap(button);
        // This ends once the peer has the request, perhaps before the alert has handled the reply,
        // so callers wait again for the visible result. A failed assert here leaves only this
        // helper, not the test.
        ASSERT_TRUE(runUntil([&] { return server_.requestsTo(path).size() > before; })) << path;
    }

    std::unique_ptr<zqtest::AppPassport> passport_;
    std::optional<PAQILoginModel> nameless_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ZQCTabBarController> tabBar_;
};

TEST_F(MissingUserNameTest, TheUserInformationDecidesTheRoad) {
    zqtest::NotificationRecorder posts(
        {ZQCTabBarController::kThirdLoginNotification, ZQCTabBarController::kUserLoginFinishNotification});
    // An account the service still has to complete: the login page's.
    tabBar_->handleUserInfoAnswer(nameless(), base::Dictionary::create({{"incomplete_user", "1"}}));
    // Asserted, not just expected, because the next line reads the first post.
    ASSERT_EQ(posts.count(ZQCTabBarController::kThirdLoginNotification), 1u);
    EXPECT_EQ(posts.posts()[0].objectAs<PAQILoginModel>()->uid, "6006");
    EXPECT_FALSE(ZQCAccountSettings::sharedSettings()->getUserUID());
    EXPECT_FALSE(tabBar_->noUserAlertView());
    // A name the service knows: stored under it.
    tabBar_->handleUserInfoAnswer(nameless(), base::Dictionary::create({{"username", "行者"}}));
    EXPECT_EQ(ZQCAccountSettings::sharedSettings()->getUserUID(), "6006");
    EXPECT_EQ(ZQCAccountSettings::sharedSettings()->getUserName(), "行者");
    EXPECT_EQ(posts.count(ZQCTabBarController::kUserLoginFinishNotification), 1u);
    // The named answer above stored 6006; clearing it lets the last case start without an account.
    logout();
    // No name at all: the alert asks for one, over the window.
    auto alert = showAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->window(), window_);
    EXPECT_EQ(alert->nameLabel()->text(), "Hi,亲爱的吧友");
}

TEST_F(MissingUserNameTest, CheckingANameSaysWhetherItIsFreeAndSuggestsOthers) {
    auto alert = showAlert();
    ASSERT_TRUE(alert);
    // Nothing typed, or only blanks: nothing is sent.
    alert->userNameTxtField()->setText("   ");
    ZQCProgressHUD::dismiss();
    tap(alert->checkNameButton());
    // Three blanks trim down to an empty name, so this takes the same road as an untouched field.
    EXPECT_EQ(alert->errorLabel()->text(), ZQCNoUserNameAlertView::kEmptyNameText);
    EXPECT_TRUE(server_.requestsTo("/c/s/detectuname").empty());

    typeAndTap(alert, "  摄影师 ", alert->checkNameButton(), "/c/s/detectuname");
    // The list appears only when the answer is handled, so the label and names are read after this
    // wait.
    ASSERT_TRUE(runUntil([&] { return alert->suggestNameList() != nullptr; }));
    // The trimmed name went with the login's ticket.
    expectForm(server_.requestsTo("/c/s/detectuname").back(), {{"un", "摄影师"}, {"NXUSS", *nameless().nxuss}});
    EXPECT_EQ(alert->errorLabel()->text(), "用户名已被注册");
    EXPECT_EQ(alert->suggestNameList()->arrayNames(),
              (std::vector<std::string>{"摄影师_1", "摄影师2015", "摄影师_zq"}));
    // The panel grew by the list, and the buttons moved below it.
    EXPECT_GT(alert->alertView()->frame().height(), ZQCNoUserNameAlertView::kPanelHeight);
    EXPECT_GT(alert->sendButton()->frame().minY(), alert->suggestNameList()->frame().minY());
    // A tapped suggestion becomes the name.
    auto second = std::dynamic_pointer_cast<ui::Button>(
        alert->suggestNameList()->viewWithTag(ZQCSuggestUNameListView::kButtonTag + 1));
    // Button tags count from zero: kButtonTag + 1 is the second name, 摄影师2015. The cast gives null
    // if no button carries that tag.
    ASSERT_TRUE(second);
    ZQCProgressHUD::dismiss();
    tap(second);
    EXPECT_EQ(alert->userNameTxtField()->text(), "摄影师2015");

    typeAndTap(alert, "摄影师2015", alert->checkNameButton(), "/c/s/detectuname");
    ASSERT_TRUE(runUntil([&] { return alert->errorLabel()->text() == ZQCNoUserNameAlertView::kNameFreeText; }));
    // A free name takes the old suggestions away, and the panel shrinks back to exactly its base
    // height.
    EXPECT_FALSE(alert->suggestNameList());
    EXPECT_EQ(alert->alertView()->frame().height(), ZQCNoUserNameAlertView::kPanelHeight);

    // Without a network nothing is sent and the alert says so.
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    // The service learns of the change a little later. Tapping before it reads 0 could still send
    // a request.
    ASSERT_TRUE(runUntil([] { return ZQCReachabilityService::sharedInstance()->netStatus() == 0; }));
    // Earlier checks already reached this path, so the count must stay equal rather than be zero.
    const size_t sent = server_.requestsTo("/c/s/detectuname").size();
    alert->userNameTxtField()->setText("另一个");
    ZQCProgressHUD::dismiss();
    tap(alert->checkNameButton());
    EXPECT_EQ(alert->errorLabel()->text(), ZQCNoUserNameAlertView::kNetworkText);
    EXPECT_EQ(server_.requestsTo("/c/s/detectuname").size(), sent);
}

TEST_F(MissingUserNameTest, TakingANameThroughThePassportStoresTheAccountOrSaysWhyNot) {
    // Another passport account holds this name already.
    passport_->loggedIn("6007", "摄影师");
    auto alert = showAlert();
    ASSERT_TRUE(alert);
    typeAndTap(alert, "摄影师", alert->sendButton(), "/v2/paqi/center/filluname");
    ASSERT_TRUE(runUntil([&] { return ZQCProgressHUD::current().text == "用户名已被占用，请重新再试"; }));
    // The alert stays for another name.
    EXPECT_EQ(tabBar_->noUserAlertView(), alert);
    EXPECT_FALSE(ZQCAccountSettings::sharedSettings()->getUserUID());

    // Created after the refusal, so the single post counted below belongs to the successful try.
    zqtest::NotificationRecorder finished({ZQCTabBarController::kUserLoginFinishNotification});
    typeAndTap(alert, "新名字", alert->sendButton(), "/v2/paqi/center/filluname");
    ASSERT_TRUE(runUntil([&] { return !tabBar_->noUserAlertView(); }));
    // The tab bar has let go of the alert, but the local pointer keeps it alive to be asked for
    // its window.
    EXPECT_FALSE(alert->window());
    const auto& settings = ZQCAccountSettings::sharedSettings();
    EXPECT_EQ(settings->getUserUID(), "6006");
    EXPECT_EQ(settings->getUserName(), "新名字");
    EXPECT_EQ(settings->getUserNXUSS(), nameless().nxuss);
    EXPECT_EQ(settings->getUserPtoken(), "PTOKEN-6006");
    EXPECT_EQ(finished.count(ZQCTabBarController::kUserLoginFinishNotification), 1u);
    EXPECT_EQ(passport_->service().account("6006")->uname, "新名字");
    EXPECT_EQ(ZQCTabBarController::fillNameErrorText(99), std::string("用户名格式错误，请重新再试"));
}

TEST_F(MissingUserNameTest, AFillAnswerForAnotherLoginOrWithoutItsTicketsIsNotTaken) {
    struct Case {
        const char* name;
        const char* answer;
    };
    // Each answer carries the same errno and spoils one thing for login 6006: the uid is 9999,
    // nxuss is absent, or ptoken is absent.
    const Case cases[] = {
        {"another uid", R"({"errno": 110000, "uid": "9999", "uname": "n", "nxuss": "t", "ptoken": "p"})"},
        {"no ticket", R"({"errno": 110000, "uid": "6006", "uname": "n", "ptoken": "p"})"},
        {"no pass token", R"({"errno": 110000, "uid": "6006", "uname": "n", "nxuss": "t"})"},
    };
    auto alert = showAlert();
    ASSERT_TRUE(alert);
    zqtest::NotificationRecorder finished({ZQCTabBarController::kUserLoginFinishNotification});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.script("/v2/paqi/center/filluname", peer::ScriptedReply::reply(peer::Response::json(c.answer)));
        typeAndTap(alert, "新名字", alert->sendButton(), "/v2/paqi/center/filluname");
        // All three cases end in the same text. Without the dismiss in typeAndTap, the previous
        // case's toast could end this wait early.
        ASSERT_TRUE(runUntil([&] { return ZQCProgressHUD::current().text == "用户名格式错误，请重新再试"; }));
        // The same alert stays up, which lets the next case type into it again.
        EXPECT_EQ(tabBar_->noUserAlertView(), alert);
        EXPECT_FALSE(ZQCAccountSettings::sharedSettings()->getUserUID());
        EXPECT_EQ(finished.count(ZQCTabBarController::kUserLoginFinishNotification), 0u);
    }
}

TEST_F(MissingUserNameTest, BackClosesTheAlert) {
    auto alert = showAlert();
    ASSERT_TRUE(alert);
    ZQCProgressHUD::dismiss();
    tap(alert->backButton());
    // Checked straight after the tap with no wait: closing needs no answer from the peer.
    EXPECT_FALSE(tabBar_->noUserAlertView());
    EXPECT_FALSE(alert->window());
}

// A picture of the alert over the window with the names the peer suggests
// for a taken one, the second one chosen.
TEST_F(MissingUserNameTest, PictureWithTheNamesSuggestedForATakenOne) {
    // Set before the alert is built, so its text is measured and drawn with the same real fonts.
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    auto alert = showAlert();
    ASSERT_TRUE(alert);
    typeAndTap(alert, "摄影师", alert->checkNameButton(), "/c/s/detectuname");
    ASSERT_TRUE(runUntil([&] { return alert->suggestNameList() != nullptr; }));
    auto second = std::dynamic_pointer_cast<ui::Button>(
        alert->suggestNameList()->viewWithTag(ZQCSuggestUNameListView::kButtonTag + 1));
    ASSERT_TRUE(second);
    ZQCProgressHUD::dismiss();
    tap(second);
    alert->userNameTxtField()->resignFirstResponder();
    // Choosing a name and leaving the field may leave layout pending; it is settled before the
    // picture is taken.
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("login", "missing-user-name-alert");
}

} // namespace
