/*
 * Takes the shared application object through launch, state changes, status bar changes, memory
 * warnings, push registration and URL opening. The delegate, the notification observers and the
 * test screens write into one journal, so a single comparison checks both what was said and in
 * which order. Taking the journal also empties it, which is why tests take it once after the
 * set-up and then again after the step they examine. Most tests launch the application first, as
 * the delegate becomes known through that call.
 */
#include "../ViewControllerRecorder.h"
#include "platform/base/Error.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationNotifications.h"

#include <gtest/gtest.h>

#include <functional>

using zqtest::Journal;
using Entries = std::vector<std::string>;
using ui::Application;

namespace {

// Writes a short line for each delegate call, and checks the application's state from inside the
// two background callbacks, where the order of state change and call matters.
class RecordingAppDelegate : public ui::ApplicationDelegate {
public:
    explicit RecordingAppDelegate(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

    bool applicationDidFinishLaunching(Application&, const std::shared_ptr<base::Dictionary>&) override {
        journal_->add("didFinishLaunching");
        // The launch test uses this answer to decide whether a launch URL gets opened.
        return acceptLaunch;
    }
    void applicationWillResignActive(Application&) override { journal_->add("willResignActive"); }
    void applicationDidEnterBackground(Application& application) override {
        journal_->add("didEnterBackground");
        // The state has already changed by the time the delegate hears of it.
        EXPECT_EQ(application.applicationState(), ui::ApplicationState::Background);
    }
    void applicationWillEnterForeground(Application& application) override {
        journal_->add("willEnterForeground");
        // The reverse of entering the background: the delegate is told first, while the state is
        // still Background, and the change to Inactive follows.
        EXPECT_EQ(application.applicationState(), ui::ApplicationState::Background);
    }
    void applicationDidBecomeActive(Application&) override { journal_->add("didBecomeActive"); }
    void applicationWillTerminate(Application&) override { journal_->add("willTerminate"); }
    void applicationDidReceiveMemoryWarning(Application&) override { journal_->add("memoryWarning"); }
    bool applicationOpenURL(Application&, const base::Url& url, const std::string& source,
                            const base::Value&) override {
        journal_->add("openURL " + url.absoluteString() + " from " + source);
        return true;
    }
    void didRegisterUserNotificationSettings(Application&, ui::NotificationTypes types) override {
        journal_->add("settings " + std::to_string(types));
    }
    void didRegisterForRemoteNotifications(Application&, const base::Data& token) override {
        // Notes the token's length rather than its bytes, which keeps the expected entries short.
        journal_->add("token " + std::to_string(token.size()));
    }
    void didFailToRegisterForRemoteNotifications(Application&, const base::Error& error) override {
        journal_->add("token error " + std::to_string(error.code()));
    }

    // Must be set before launch, which asks for it once per launch.
    bool acceptLaunch = true;

private:
    std::shared_ptr<Journal> journal_;
};

// Writes every application notification into the journal as "note <name>",
// with the user info's status-bar frame when there is one.
class ApplicationTest : public zqtest::ScreenTest {
protected:
    ApplicationTest() {
        for (const char* name :
             {ui::kApplicationDidFinishLaunchingNotification, ui::kApplicationWillResignActiveNotification,
              ui::kApplicationDidEnterBackgroundNotification, ui::kApplicationWillEnterForegroundNotification,
              ui::kApplicationDidBecomeActiveNotification, ui::kApplicationWillTerminateNotification,
              ui::kApplicationDidReceiveMemoryWarningNotification, ui::kApplicationWillChangeStatusBarFrameNotification,
              ui::kApplicationDidChangeStatusBarFrameNotification}) {
            // The observer captures its own shared pointer to the journal rather than the fixture,
            // so the callback does not depend on the fixture object.
            tokens_.push_back(base::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [journal = journal_](const base::Notification& note) {
                    auto entry = "note " + note.name();
                    // Present just for the status bar notifications; the others are written with
                    // their name alone.
                    if (auto frame = note.userInfoValue(ui::kApplicationStatusBarFrameUserInfoKey))
                        entry += " " + frame.stringOr();
                    journal->add(entry);
                }));
        }
    }

    Application& app() { return Application::shared(); }

    // Can use journal_ here because the base class, which holds it, is constructed before this
    // class's members.
    std::shared_ptr<RecordingAppDelegate> delegate_ = std::make_shared<RecordingAppDelegate>(journal_);
    std::vector<std::shared_ptr<base::ObserverToken>> tokens_;
};

// The cases form one sequence on one application: each step starts from the state the previous one
// left, so their order cannot be changed. An empty list means that the step must be ignored
// without a word to anyone.
TEST_F(ApplicationTest, LifeCycleStepsTellTheDelegateThenPost) {
    struct Case {
        const char* name;
        std::function<void(Application&)> step;
        Entries expected;
        ui::ApplicationState state;
    };
    // Going to the background from Active passes through resigning first, and coming back stops at
    // Inactive until the application is made active. From Background, becoming active directly
    // does nothing. After terminate, becoming active is ignored as well, although the state is
    // Inactive, from which the same call worked earlier.
    const Case kCases[] = {
        {"resign",
         [](Application& a) { a.resignActive(); },
         {"willResignActive", "note UIApplicationWillResignActiveNotification"},
         ui::ApplicationState::Inactive},
        {"resign again", [](Application& a) { a.resignActive(); }, {}, ui::ApplicationState::Inactive},
        {"become active",
         [](Application& a) { a.becomeActive(); },
         {"didBecomeActive", "note UIApplicationDidBecomeActiveNotification"},
         ui::ApplicationState::Active},
        {"foreground while active", [](Application& a) { a.enterForeground(); }, {}, ui::ApplicationState::Active},
        {"background from active resigns first",
         [](Application& a) { a.enterBackground(); },
         {"willResignActive", "note UIApplicationWillResignActiveNotification", "didEnterBackground",
          "note UIApplicationDidEnterBackgroundNotification"},
         ui::ApplicationState::Background},
        {"become active from the background",
         [](Application& a) { a.becomeActive(); },
         {},
         ui::ApplicationState::Background},
        {"foreground",
         [](Application& a) { a.enterForeground(); },
         {"willEnterForeground", "note UIApplicationWillEnterForegroundNotification"},
         ui::ApplicationState::Inactive},
        {"memory warning",
         [](Application& a) { a.receiveMemoryWarning(); },
         {"memoryWarning", "note UIApplicationDidReceiveMemoryWarningNotification"},
         ui::ApplicationState::Inactive},
        {"terminate",
         [](Application& a) { a.terminate(); },
         {"willTerminate", "note UIApplicationWillTerminateNotification"},
         ui::ApplicationState::Inactive},
        {"nothing after the end", [](Application& a) { a.becomeActive(); }, {}, ui::ApplicationState::Inactive},
    };

    EXPECT_TRUE(app().launch(delegate_));
    // Launching goes all the way to Active, without a separate step for it. In each pair the
    // delegate comes before the notification.
    EXPECT_EQ(journal_->take(), (Entries{"didFinishLaunching", "note UIApplicationDidFinishLaunchingNotification",
                                         "didBecomeActive", "note UIApplicationDidBecomeActiveNotification"}));
    EXPECT_EQ(app().applicationState(), ui::ApplicationState::Active);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        c.step(app());
        // Taking the journal here also clears it, so each case sees nothing but its own entries.
        EXPECT_EQ(journal_->take(), c.expected);
        EXPECT_EQ(app().applicationState(), c.state);
    }
}

// A refusal keeps the launch URL from being opened and makes launch return false, but the
// application still becomes active.
TEST_F(ApplicationTest, LaunchUrlIsOpenedOnlyWhenTheDelegateAgrees) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "refused");
        // An application launches once, so it has to be reset before it can go through launch
        // again.
        app().resetForTesting();
        delegate_->acceptLaunch = accept;
        auto options = base::Dictionary::create({{ui::kApplicationLaunchOptionsURLKey, "zequa://thread?id=7"},
                                                 {ui::kApplicationLaunchOptionsSourceApplicationKey, "mail"}});
        EXPECT_EQ(app().launch(delegate_, options), accept);
        // The URL is opened after the launch notification and before the application becomes
        // active; the entries are put together in that order.
        Entries expected{"didFinishLaunching", "note UIApplicationDidFinishLaunchingNotification"};
        if (accept)
            expected.push_back("openURL zequa://thread?id=7 from mail");
        expected.insert(expected.end(), {"didBecomeActive", "note UIApplicationDidBecomeActiveNotification"});
        EXPECT_EQ(journal_->take(), expected);
    }
    // Without a reset a second launch does nothing. The return value alone would not show this, as
    // the delegate refuses at this point anyway; the empty journal shows that it was not even
    // asked.
    EXPECT_FALSE(app().launch(delegate_));
    EXPECT_EQ(journal_->take(), Entries{});
}

// The notice before a change carries the new frame, and the notice after it carries the old one.
// Hiding therefore announces the empty frame first and the 768 by 20 frame second, and showing
// does the reverse.
TEST_F(ApplicationTest, StatusBarAnnouncesFrameChanges) {
    EXPECT_EQ(app().statusBarFrame(), ui::Rect(0, 0, 768, 20));
    app().setStatusBarHidden(true, ui::StatusBarAnimation::Fade);
    EXPECT_EQ(app().statusBarFrame(), ui::Rect());
    // Already hidden, so this posts nothing: the three calls give four notifications, two for each
    // real change.
    app().setStatusBarHidden(true);
    app().setStatusBarHidden(false, ui::StatusBarAnimation::Slide);
    EXPECT_EQ(journal_->take(), (Entries{"note UIApplicationWillChangeStatusBarFrameNotification {{0, 0}, {0, 0}}",
                                         "note UIApplicationDidChangeStatusBarFrameNotification {{0, 0}, {768, 20}}",
                                         "note UIApplicationWillChangeStatusBarFrameNotification {{0, 0}, {768, 20}}",
                                         "note UIApplicationDidChangeStatusBarFrameNotification {{0, 0}, {0, 0}}"}));
    EXPECT_EQ(app().statusBarFrame(), ui::Rect(0, 0, 768, 20));
}

// The delegate and the observers hear of the warning first, then the screens whose view is loaded.
TEST_F(ApplicationTest, MemoryWarningReachesLoadedScreensOnly) {
    app().launch(delegate_);
    auto loadedScreen = screen("L");
    // Asking for the view is what loads it. The second screen is never asked.
    loadedScreen->view();
    auto unloaded = screen("U");
    journal_->take();

    app().receiveMemoryWarning();
    EXPECT_EQ(journal_->take(),
              (Entries{"memoryWarning", "note UIApplicationDidReceiveMemoryWarningNotification", "L.memoryWarning"}));
    // Handling a shortage of memory must not itself load a view.
    EXPECT_FALSE(unloaded->isViewLoaded());
}

// Settings are answered on a later turn of the run loop, while a device token or an error is
// passed on when it is delivered.
TEST_F(ApplicationTest, PushRegistrationIsAnsweredLater) {
    app().launch(delegate_);
    journal_->take();

    app().registerUserNotificationSettings(ui::NotificationType::Badge | ui::NotificationType::Sound |
                                           ui::NotificationType::Alert);
    // Nothing may reach the delegate from inside the register call.
    EXPECT_EQ(journal_->take(), Entries{});
    time_.runUntilIdle();
    // The three types are combined as bits in one number, which the delegate receives as 7.
    EXPECT_EQ(journal_->take(), Entries{"settings 7"});

    app().registerForRemoteNotifications();
    // Registration stays open until a token arrives, and the token both ends the waiting and marks
    // the application as registered.
    EXPECT_TRUE(app().isWaitingForDeviceToken());
    app().deliverDeviceToken(base::Data(32, 0xab));
    EXPECT_FALSE(app().isWaitingForDeviceToken());
    EXPECT_TRUE(app().isRegisteredForRemoteNotifications());
    // Registers once more so that the failure, too, answers an open request.
    app().registerForRemoteNotifications();
    app().deliverRegistrationError(base::Error("push", 3010));
    EXPECT_EQ(journal_->take(), (Entries{"token 32", "token error 3010"}));
}

// Schemes are compared without regard to case on either side: TEL matches tel, and weixin matches
// the listed WeiXin. A relative path parses as a URL but has no scheme, so it cannot be opened.
TEST_F(ApplicationTest, OutsideUrlsOpenByScheme) {
    app().setOpenableSchemes({"tel", "WeiXin"});
    struct Case {
        const char* url;
        bool opens;
    };
    const Case kCases[] = {
        {"tel://10086", true},  {"TEL://10086", true},    {"weixin://app/pay", true},
        {"sms://10086", false}, {"relative/path", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.url);
        auto url = base::Url::parse(c.url);
        // The pointer is dereferenced below, so a URL that fails to parse has to end the test
        // here.
        ASSERT_TRUE(url);
        EXPECT_EQ(app().canOpenURL(*url), c.opens);
        EXPECT_EQ(app().openURL(*url), c.opens);
    }
    // The list holds the refused URLs as well: five calls leave five entries, though three were
    // opened.
    EXPECT_EQ(app().openedURLs().size(), std::size(kCases));
}

} // namespace
