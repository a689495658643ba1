/*
 * Drives the host-side plugins the way a passport page does: a test navigates to a command, the
 * web view hands it to the plugin that offers it, and the plugin calls its delegate or host
 * screen. Fakes replace the message composer and WeChat, recording what they were asked and giving
 * back the answer the test picks, while requests go to a local test server. Timers run on virtual
 * time but the server answers in real time, so tests spanning several checks move both along
 * together. Shared composers, WeChat objects and settings must be in place before the step that
 * reads them.
 */
#include "paqi/support/PassportFixture.h"

#include "paqi/bridge/PAQIInternalWeiXinPlugin.h"
#include "paqi/bridge/PAQIMainWebView.h"
#include "paqi/common/PAQINotifications.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/model/PAQILoginParamManager.h"
#include "paqi/plugins/PAQIControlPlugin.h"
#include "paqi/plugins/PAQIHudHelper.h"
#include "paqi/plugins/PAQIHudView.h"
#include "paqi/plugins/PAQINavPlugin.h"
#include "paqi/plugins/PAQIQzoneLoginPlugin.h"
#include "paqi/plugins/PAQIRegisterPlugin.h"
#include "paqi/plugins/PAQISandboxTextMessageComposer.h"
#include "paqi/plugins/PAQITextMessageComposer.h"
#include "paqi/plugins/PAQIWeiXinApi.h"
#include "paqi/plugins/PAQIWeiXinSSOLoginPlugin.h"

#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "support/MainLoopWait.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

namespace {

using paqitest::PassportPageTest;

// The platform's composer as a test drives it: the screen it gives and the
// result the user would choose.
class FakeComposer final : public PAQITextMessageComposer {
public:
    bool can = true;
    std::string body;
    std::vector<std::string> recipients;
    // Kept so that the test decides when and how the user finishes. It may be called more than
    // once, which one test uses to report a cancelled text after a sent one.
    std::function<void(int)> finished;
    std::shared_ptr<ui::ViewController> screen;
    bool canSendText() const override { return can; }
    std::shared_ptr<ui::ViewController> composer(const std::string& text, const std::vector<std::string>& to,
                                                 std::function<void(int result)> done) override {
        // Only the latest request is kept; a second call replaces the text, the recipients, the
        // callback and the screen.
        body = text;
        recipients = to;
        finished = std::move(done);
        screen = ui::ViewController::create();
        return screen;
    }
};

// WeChat as a test drives it.
class FakeWeiXin final : public PAQIWeiXinApi {
public:
    std::vector<std::string> registered;
    std::vector<std::pair<std::string, std::string>> authRequests;
    // The answer delivered at the next matching address, so a test fills it in before calling
    // handleOpenURL.
    PAQIWeiXinAuthResponse next;
    bool registerApp(const std::string& appId, const std::string&) override {
        registered.push_back(appId);
        return true;
    }
    // Keeps both arguments, because the state is how the login's mkey travels to WeChat and a test
    // reads it back from here.
    bool sendAuthRequest(const std::string& scope, const std::string& state) override {
        authRequests.emplace_back(scope, state);
        return true;
    }
    // Takes any address that starts with "wx", without comparing it with the registered id, and
    // answers before it returns. For other addresses the delegate hears nothing and the result is
    // false.
    bool handleOpenURL(const std::string& url, PAQIWeiXinApiDelegate& delegate) override {
        if (!url.starts_with("wx"))
            return false;
        delegate.onResp(next);
        return true;
    }
};

// Collects codes in order of arrival, so a cancelled login shows as a list that has not grown.
class RecordingContainer final : public PAQIWeiXinLoginContainer {
public:
    std::vector<std::string> codes;
    void onWeiXinResponse(const std::string& code) override { codes.push_back(code); }
};

// A count, not a flag, so a command delivered twice would be noticed.
class RecordingControl final : public ZQCPAQIControlPluginDelegate {
public:
    int finished = 0;
    void controlPluginFinish() override { ++finished; }
};

class RecordingQzone final : public PAQIQzoneLoginPluginDelegate {
public:
    int clicks = 0;
    void PAQIQzoneLoginPluginDidClickLogin(PAQIQzoneLoginPlugin&) override { ++clicks; }
};

// A host screen whose page can go back.
class BackScreen final : public ui::ViewController, public PAQIWebPageNavigation {
public:
    // The constructor is private, so std::make_shared cannot reach it and the pointer is built
    // from a plain new.
    static std::shared_ptr<BackScreen> create() { return std::shared_ptr<BackScreen>(new BackScreen()); }
    int backs = 0;
    void goBack() override { ++backs; }

private:
    BackScreen() = default;
};

class PAQIHostPluginsTest : public PassportPageTest {
protected:
    void SetUp() override {
        // The base fixture goes first, as the rest of the setup relies on what it provides, such
        // as the virtual time used below.
        PassportPageTest::SetUp();
        window_ = ui::Window::create();
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        screen_ = ui::ViewController::create();
        // Pushed without animation and then run until idle, so screen_ is settled on top and can
        // present the composer as soon as a test starts.
        navigation_->pushViewController(screen_, false);
        time_.runUntilIdle();
    }
    void TearDown() override {
        // The screens go before the window and the window list is cleared after it, all ahead of
        // the base teardown, so nothing on screen is carried into the next test.
        screen_.reset();
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        PassportPageTest::TearDown();
    }
    // Runs the page command on the passport page shown.
    void send(const std::string& text) {
        navigate("paqi://" + text);
        settle();
    }
    // Moves virtual time on while the sandbox answers between steps.
    void pass(double seconds) {
        // Works in half-second steps: first the real loop runs for 20 ms so that pending answers
        // can arrive, then the virtual clock moves. For 11 seconds that is 22 steps. One single
        // jump would let several timer turns pass before the first answer is in. A span that is no
        // multiple of 0.5 is rounded up.
        const double end = time_.uptime() + seconds;
        while (time_.uptime() < end) {
            zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(20));
            time_.advance(0.5);
        }
        // The condition never holds, so this runs for its full time limit and gives answers to the
        // last timer turn a longer chance to arrive.
        zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(50));
        time_.runUntilIdle();
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<ui::ViewController> screen_;
};

TEST_F(PAQIHostPluginsTest, TheHostPluginsDispatchTables) {
    auto control = PAQIControlPlugin::create();
    auto nav = PAQINavPlugin::create();
    auto qzone = PAQIQzoneLoginPlugin::create();
    auto reg = PAQIRegisterPlugin::create();
    auto weixin = PAQIInternalWeiXinPlugin::create();
    struct Case {
        const char* command;
        bool control;
        bool nav;
        bool qzone;
        bool reg;
        bool weixin;
    };
    // Each command belongs to at most one plugin, so the order in which plugins are added cannot
    // decide who gets it. "Finish" shows that names are matched with their case, and
    // "getAccountsInfo" belongs to none of the five.
    const Case cases[] = {
        {"finish", true, false, false, false, false},
        {"back", false, true, false, false, false},
        {"action_social_qzone_webview", false, false, true, false, false},
        {"fastRegister", false, false, false, true, false},
        {"action_social_weixin_sso", false, false, false, false, true},
        {"getAccountsInfo", false, false, false, false, false},
        {"Finish", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(control->offers(c.command), c.control);
        EXPECT_EQ(nav->offers(c.command), c.nav);
        EXPECT_EQ(qzone->offers(c.command), c.qzone);
        EXPECT_EQ(reg->offers(c.command), c.reg);
        EXPECT_EQ(weixin->offers(c.command), c.weixin);
    }
    // The WeChat plugin of the host offers nothing itself: a view puts the
    // library's half in front of it.
    EXPECT_FALSE(PAQIWeiXinSSOLoginPlugin::create()->offers("action_social_weixin_sso"));
}

TEST_F(PAQIHostPluginsTest, FinishBackAndQQReachTheirHosts) {
    auto control = PAQIControlPlugin::create();
    auto controlHost = std::make_shared<RecordingControl>();
    control->setPluginDelegate(controlHost);
    auto nav = PAQINavPlugin::create();
    auto backScreen = BackScreen::create();
    nav->setWebViewController(backScreen);
    auto qzone = PAQIQzoneLoginPlugin::create();
    auto qq = std::make_shared<RecordingQzone>();
    qzone->setDelegate(qq);
    // The element type is spelled out because the three plugins have different types and need
    // their common base to share a list.
    for (const auto& plugin : std::vector<std::shared_ptr<PAQIPlugin>>{control, nav, qzone})
        view_->addPlugin(plugin);
    showPage(pageUrl("/passport/login"));
    send("finish/{}/1");
    send("back/{}/2");
    send("action_social_qzone_webview/{}/3");
    EXPECT_EQ(controlHost->finished, 1);
    EXPECT_EQ(backScreen->backs, 1);
    EXPECT_EQ(qq->clicks, 1);
    auto answers = scripts("window.paqi_bridge.callbackSuccess(");
    // Three commands were sent but two success callbacks are expected: a command can reach its
    // host without the page being answered.
    EXPECT_EQ(answers.size(), 2u);
    // A screen that cannot go back is left alone.
    nav->setWebViewController(screen_);
    // screen_ is a plain controller without the page navigation interface, so the command is still
    // accepted but there is nothing to call.
    send("back/{}/4");
    EXPECT_EQ(backScreen->backs, 1);
}

TEST_F(PAQIHostPluginsTest, FastRegistrationComposesTheTextAndChecksUntilTheAccountExists) {
    // The fake must be the shared composer before the command is sent, since the plugin asks the
    // shared one for its screen.
    auto composer = std::make_shared<FakeComposer>();
    PAQITextMessageComposer::setShared(composer);
    auto main = PAQIMainWebView::create(ui::Rect{0, 0, 320, 480});
    screen_->view()->addSubview(main);
    auto plugin = PAQIRegisterPlugin::create();
    plugin->setWebViewController(screen_);
    plugin->setMainWebView(main);
    view_->addPlugin(plugin);
    showPage(pageUrl("/passport/login"));
    // Recording starts before the command, so a post sent too early would be counted as well.
    zqtest::NotificationRecorder posts({kRegistVerifiedNotification});

    send("fastRegister/{}/1");
    ASSERT_TRUE(plugin->smsContent());
    // The plugin keeps the text it composed. The test later hands that same text to the service,
    // which is how the later checks come to find this registration.
    EXPECT_EQ(composer->body, *plugin->smsContent());
    EXPECT_NE(composer->body.find(",发送即可注册"), std::string::npos);
    EXPECT_EQ(composer->recipients, std::vector<std::string>{paqitest::kSmsNumber});
    EXPECT_EQ(screen_->presentedViewController(), composer->screen);

    // Gives the composer time to finish appearing before it reports a result.
    time_.advance(1);
    composer->finished(PAQITextMessageComposer::kSent);
    EXPECT_TRUE(plugin->isChecking());
    ASSERT_TRUE(PAQIHudHelper::getInstance()->hud());
    EXPECT_EQ(PAQIHudHelper::getInstance()->hud()->caption(), PAQIRegisterPlugin::kRegisteringCaption);
    // The box sits on the main web view given to the plugin, not on the window or on the passport
    // page.
    EXPECT_EQ(PAQIHudHelper::getInstance()->hud()->superview(), main);
    // Checks every five seconds while the text has not arrived.
    pass(11);
    // In 11 seconds the checks fall at 5 and 10, so there are two. Neither finds an account, and
    // the plugin goes on checking.
    EXPECT_EQ(server_.requestsTo("/v2/paqi/smsgetlogin").size(), 2u);
    EXPECT_TRUE(plugin->isChecking());
    // From here the service knows the text, so the check at 15 seconds, inside the next
    // five-second pass, succeeds and ends the round.
    passport_->receiveUpwardSms(*plugin->smsContent());
    pass(5);
    EXPECT_FALSE(plugin->isChecking());
    ASSERT_EQ(posts.count(kRegistVerifiedNotification), 1u);
    auto model = posts.posts()[0].objectAs<PAQILoginModel>();
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->isComplete());
    EXPECT_FALSE(PAQIHudHelper::getInstance()->hud());
    // The service refused no signature, so the polling requests were signed the way it expects.
    EXPECT_EQ(passport_->signatureRefusals(), 0);
}

TEST_F(PAQIHostPluginsTest, FastRegistrationGivesUpAfterItsBudget) {
    auto plugin = PAQIRegisterPlugin::create();
    plugin->setWebViewController(screen_);
    auto composer = std::make_shared<FakeComposer>();
    PAQITextMessageComposer::setShared(composer);
    // Calls the plugin directly instead of through a page, with neither a view nor a main web view
    // set; the checks run all the same.
    plugin->fastRegister(*PAQIInvokeCommand::parse("fastRegister/{}/1"));
    time_.advance(1);
    composer->finished(PAQITextMessageComposer::kSent);
    // Twice the 30-second budget, so checks that went on past it would show in the request count
    // below.
    pass(60);
    EXPECT_FALSE(plugin->isChecking());
    // 30 seconds of checks, five seconds apiece, and the one that finds the
    // budget spent.
    EXPECT_EQ(server_.requestsTo("/v2/paqi/smsgetlogin").size(), 7u);
    // Cancelled or failed texts start nothing.
    composer->finished(PAQITextMessageComposer::kCancelled);
    EXPECT_FALSE(plugin->isChecking());
    // No composer on this platform: nothing is presented.
    PAQITextMessageComposer::setShared(nullptr);
    // Setting null does not leave a null composer: shared() still returns an object, which cannot
    // send as long as no gateway is configured.
    EXPECT_FALSE(PAQITextMessageComposer::shared()->canSendText());
    // Cleared so that the last check can tell a newly made screen from the one made earlier.
    composer->screen.reset();
    plugin->fastRegister(*PAQIInvokeCommand::parse("fastRegister/{}/2"));
    EXPECT_FALSE(composer->screen);
}

TEST_F(PAQIHostPluginsTest, FastRegistrationRunsThroughTheSandboxsTextGateway) {
    auto settings = this->settings();
    settings->set(PAQISettings::kSmsGatewayKey, server_.baseUrl() + "/sandbox/sms");
    // The gateway address has to be installed before canSendText is asked, because the default
    // composer can send only when that setting is there.
    installSettings(settings);
    PAQITextMessageComposer::setShared(nullptr);
    ASSERT_TRUE(PAQITextMessageComposer::shared()->canSendText());
    auto main = PAQIMainWebView::create(ui::Rect{0, 0, 320, 480});
    screen_->view()->addSubview(main);
    auto plugin = PAQIRegisterPlugin::create();
    plugin->setWebViewController(screen_);
    plugin->setMainWebView(main);
    view_->addPlugin(plugin);
    showPage(pageUrl("/passport/login"));
    zqtest::NotificationRecorder posts({kRegistVerifiedNotification});

    send("fastRegister/{}/1");
    auto composer = std::dynamic_pointer_cast<PAQITextMessageScreen>(screen_->presentedViewController());
    ASSERT_TRUE(composer);
    // Called for its effect, not its result: the view is needed before the labels and buttons are
    // used.
    composer->view();
    ASSERT_TRUE(plugin->smsContent());
    EXPECT_EQ(composer->bodyLabel()->text(), *plugin->smsContent());
    EXPECT_NE(composer->recipientLabel()->text().find(paqitest::kSmsNumber), std::string::npos);
    // The user sends once the composer is up.
    time_.advance(1);
    composer->sendButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The text goes to the gateway over the test server, so the result arrives in real time and
    // has to be waited for; checking starts after it.
    ASSERT_TRUE(waitFor([&] { return plugin->isChecking(); }));
    EXPECT_EQ(server_.requestsTo("/sandbox/sms").size(), 1u);
    // The text arrived through the gateway: the first check finds the account.
    pass(6);
    EXPECT_FALSE(plugin->isChecking());
    ASSERT_EQ(posts.count(kRegistVerifiedNotification), 1u);
    auto model = posts.posts()[0].objectAs<PAQILoginModel>();
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->isComplete());
    EXPECT_EQ(server_.requestsTo("/v2/paqi/smsgetlogin").size(), 1u);
    EXPECT_FALSE(screen_->presentedViewController()) << "the composer closed";
}

TEST_F(PAQIHostPluginsTest, TheSandboxComposerSendsOnlyToTheServicesNumberAndOnlyWithAGateway) {
    PAQISandboxTextMessageComposer composer;
    EXPECT_FALSE(composer.canSendText());
    // Without a gateway the composer gives no screen, so a caller must be ready for null here.
    EXPECT_FALSE(composer.composer("text", {paqitest::kSmsNumber}, [](int) {}));
    auto settings = this->settings();
    settings->set(PAQISettings::kSmsGatewayKey, server_.baseUrl() + "/sandbox/sms");
    installSettings(settings);
    // The same object could not send a moment ago, so the setting is read at each call and not
    // once at construction.
    ASSERT_TRUE(composer.canSendText());
    struct Case {
        const char* name;
        std::vector<std::string> to;
        bool cancel;
        int result;
        size_t deliveries;
    };
    // A failure can happen on either side of the request. Another number is sent to the gateway
    // and comes back as failed, so it counts one delivery, while an empty list fails before
    // anything is sent. Cancelling sends nothing either.
    const Case cases[] = {
        {"to the service", {paqitest::kSmsNumber}, false, PAQITextMessageComposer::kSent, 1},
        {"to another number", {"10690000999"}, false, PAQITextMessageComposer::kFailed, 1},
        {"to nobody", {}, false, PAQITextMessageComposer::kFailed, 0},
        {"cancelled", {paqitest::kSmsNumber}, true, PAQITextMessageComposer::kCancelled, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's list keeps growing over the cases, so only the difference is compared. The
        // third case, for example, starts with two earlier requests.
        const size_t before = server_.requestsTo("/sandbox/sms").size();
        std::vector<int> results;
        auto screen = std::dynamic_pointer_cast<PAQITextMessageScreen>(
            composer.composer(std::string("text ") + c.name, c.to, [&](int result) { results.push_back(result); }));
        ASSERT_TRUE(screen);
        screen->view();
        auto button = c.cancel ? screen->cancelButton() : screen->sendButton();
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        ASSERT_TRUE(waitFor([&] { return !results.empty(); }));
        // Each screen reports once.
        screen->cancel();
        // The screen has already reported, so neither call may add a result or a delivery;
        // settling afterwards gives a stray request time to show up.
        screen->send();
        settle();
        EXPECT_EQ(results, std::vector<int>{c.result});
        EXPECT_EQ(server_.requestsTo("/sandbox/sms").size() - before, c.deliveries);
    }
}

TEST_F(PAQIHostPluginsTest, OneCheckAtATimeAndLateAnswersAreDropped) {
    auto plugin = PAQIRegisterPlugin::create();
    plugin->setWebViewController(screen_);
    auto composer = std::make_shared<FakeComposer>();
    PAQITextMessageComposer::setShared(composer);
    plugin->fastRegister(*PAQIInvokeCommand::parse("fastRegister/{}/1"));
    // The text is already with the service, so the answer held back below would be a successful
    // login. That makes the missing post at the end proof that the answer was dropped.
    passport_->receiveUpwardSms(*plugin->smsContent());
    zqtest::NotificationRecorder posts({kRegistVerifiedNotification});
    // Set before the first check is due, since the gate has to be in place when the request
    // arrives.
    auto gate = server_.stallUntilReleased("/v2/paqi/smsgetlogin");
    time_.advance(1);
    composer->finished(PAQITextMessageComposer::kSent);
    // Timer turns fall at 5, 10 and 15 seconds. The first one's request is still open, so the
    // other two must not send another.
    pass(16);
    // The first check hangs; the timer's later turns ask nothing more.
    EXPECT_EQ(gate->heldCount(), 1u);
    EXPECT_EQ(server_.requestsTo("/v2/paqi/smsgetlogin").size(), 1u);
    // Stopping has to come before the release: the answer then arrives for a round that is over,
    // which is the case under test.
    plugin->stopCheck();
    gate->release();
    pass(1);
    // The answer of the stopped round is dropped.
    EXPECT_EQ(posts.count(kRegistVerifiedNotification), 0u);
}

TEST_F(PAQIHostPluginsTest, AnAnswerWithoutACompleteLoginIsNoRegistration) {
    auto plugin = PAQIRegisterPlugin::create();
    plugin->setWebViewController(screen_);
    auto composer = std::make_shared<FakeComposer>();
    PAQITextMessageComposer::setShared(composer);
    plugin->fastRegister(*PAQIInvokeCommand::parse("fastRegister/{}/1"));
    zqtest::NotificationRecorder posts({kRegistVerifiedNotification});
    // The reply reports no error but holds just a uid. Success therefore depends on a complete
    // login and not on errno alone.
    server_.script("/v2/paqi/smsgetlogin",
                   peer::ScriptedReply::reply(peer::Response::json(R"({"errno": 0, "uid": "1"})")));
    time_.advance(1);
    composer->finished(PAQITextMessageComposer::kSent);
    pass(6);
    EXPECT_EQ(posts.count(kRegistVerifiedNotification), 0u);
    // An incomplete answer counts as "not yet": nothing is posted and the round goes on, so the
    // test has to stop it itself.
    EXPECT_TRUE(plugin->isChecking());
    plugin->stopCheck();
}

TEST_F(PAQIHostPluginsTest, WeChatLoginAsksForTheMkeyThenWeChat) {
    auto weixin = std::make_shared<FakeWeiXin>();
    // The fake and the app id must both be there before the plugin is created, because creation is
    // when it registers with WeChat.
    PAQIWeiXinApi::setShared(weixin);
    auto settings = this->settings();
    settings->set("passportWeiXinAppId", "wx0001");
    installSettings(settings);
    auto host = PAQIWeiXinSSOLoginPlugin::create();
    EXPECT_EQ(weixin->registered, std::vector<std::string>{"wx0001"});
    auto container = std::make_shared<RecordingContainer>();
    host->setContainerVC(container);
    view_->addPlugin(host);
    // The view holds one plugin after the host is added, and it is the internal one. That one
    // offers the command, while the host keeps the container and the handling of opened addresses.
    ASSERT_EQ(view_->plugins().size(), 1u);
    auto internal = std::dynamic_pointer_cast<PAQIInternalWeiXinPlugin>(view_->plugins()[0]);
    ASSERT_TRUE(internal);
    showPage(pageUrl("/passport/login"));
    send("action_social_weixin_sso/{}/1");
    // The mkey has to be fetched from the server before WeChat is asked, so the request comes only
    // after a real answer.
    ASSERT_TRUE(waitFor([&] { return !weixin->authRequests.empty(); }));
    EXPECT_EQ(weixin->authRequests[0].first, "snsapi_userinfo");
    // The state sent to WeChat is the mkey, and the parameter manager must hold the same value, so
    // that the answer can be matched to this login.
    const std::string mkey = weixin->authRequests[0].second;
    EXPECT_FALSE(mkey.empty());
    EXPECT_EQ(PAQILoginParamManager::sharedInstance()->mkey(), mkey);
    EXPECT_EQ(PAQILoginParamManager::sharedInstance()->wxAppId(), "wx0001");

    // WeChat answers by opening the application.
    weixin->next = {0, std::string("auth-code"), mkey};
    // Code 0 with the state that was sent passes the auth code on to the container.
    EXPECT_TRUE(host->handleOpenURL("wx0001://oauth?code=auth-code"));
    EXPECT_EQ(container->codes, std::vector<std::string>{"auth-code"});
    // The answer -2 comes without code or state and stands for a cancelled login. It is still
    // handled, so the result is true, but the container gets nothing and the user sees a caption.
    weixin->next = {-2, std::nullopt, std::nullopt};
    EXPECT_TRUE(host->handleOpenURL("wx0001://oauth"));
    EXPECT_EQ(container->codes.size(), 1u);
    ASSERT_TRUE(PAQIHudHelper::getInstance()->hud());
    EXPECT_EQ(PAQIHudHelper::getInstance()->hud()->caption(), "你已取消微信登录");
    // The result comes from the WeChat object, so an address that is not WeChat's is left for
    // others to handle.
    EXPECT_FALSE(host->handleOpenURL("https://example.com/"));
}

TEST_F(PAQIHostPluginsTest, WeChatLoginWithoutItsSettingsSaysSo) {
    auto weixin = std::make_shared<FakeWeiXin>();
    PAQIWeiXinApi::setShared(weixin);
    auto host = PAQIWeiXinSSOLoginPlugin::create();
    // Without an app id in the settings, creating the plugin registers nothing.
    EXPECT_TRUE(weixin->registered.empty());
    view_->addPlugin(host);
    showPage(pageUrl("/passport/login"));
    send("action_social_weixin_sso/{}/1");
    EXPECT_TRUE(weixin->authRequests.empty());
    ASSERT_TRUE(PAQIHudHelper::getInstance()->hud());
    EXPECT_EQ(PAQIHudHelper::getInstance()->hud()->caption(), PAQIInternalWeiXinPlugin::kMessages[3]);
    // The missing settings are noticed before the network is used: no login is started on the
    // server, and only the message is shown.
    EXPECT_TRUE(server_.requestsTo("/kestrel/account/startlogin").empty());
    // WeChat is not installed here unless the host lets its scheme open.
    EXPECT_FALSE(PAQIWeiXinSSOLoginPlugin::isWeiXinInstalled());
    ui::Application::shared().setOpenableSchemes({"weixin"});
    EXPECT_TRUE(PAQIWeiXinSSOLoginPlugin::isWeiXinInstalled());
    // The application object is shared by the whole process, so the scheme is taken out again for
    // later tests.
    ui::Application::shared().setOpenableSchemes({});
    // The absent WeChat authorises nothing.
    PAQIWeiXinApi::setShared(nullptr);
    // As with the composer, setting null leaves an object that can be called, and it refuses the
    // request.
    EXPECT_FALSE(PAQIWeiXinApi::shared()->sendAuthRequest("s", "t"));
}

} // namespace
