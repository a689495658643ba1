/*
 * Checks how the tab bar reacts to notices: tapped pushes, a pending push link, refused server
 * calls, membership reminders and unread counters. A test posts to the default notification center
 * or sets a singleton, moves the fixture's time on, and compares the outcome in commands, tabs,
 * screens, toasts, alerts or stored defaults. Several screens are opened through numbered commands
 * of the message manager; the fixture registers its own handlers for these and notes them as text,
 * so no such screen is built. Delayed work and transitions need the time to be advanced by
 * runUntilIdle, settle or advance before their result is checked.
 */
#include "app/shell/ShellTestSupport.h"

#include "app/composer/ZQCCodeView.h"
#include "app/composer/ZQCOldVCodeViewController.h"
#include "app/friends/ZQCMessageViewController.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/messageconfig/ZQCNewNotifyMessageDataConfig.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonAttentionMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonalGiftListMessageDataConfig.h"
#include "app/models/ZQCMemberInfoReminder.h"
#include "app/shell/ZQCGlobalMsgController.h"
#include "app/uifoundation/ZQCWebViewController.h"

#include "mxp/mvc/MXPServerAPI.h"
#include "mxp/mvc/MXPServerAPIError.h"

#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/controls/AlertView.h"

#include "app/support/TestLogin.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A call the server refused, as the failed-call notification carries it.
class RefusedCall : public MXPServerAPI {
public:
    // The call is never sent; the tests only post it as the sender of the failed-call
    // notification. The number becomes the server error, and parsed plays the reply body that may
    // hold the "info" object.
    RefusedCall(int64_t number, base::Value parsed) : MXPServerAPI("https://c.example.com", 0) {
        setError(MXPServerAPIError::serverError(number, "refused"));
        setParsedData(std::move(parsed));
    }
};

// The tab bar of the application tree on screen, with every screen command
// it sends written down as "<command>:<detail>".
class TabBarNoticesTest : public zqtest::ShellTest {
protected:
    TabBarNoticesTest() {
        // The controller is a singleton, so a push link left by an earlier test could otherwise be
        // opened here.
        ZQCGlobalMsgController::sharedInstance()->resetForTesting();
        recordCommand(ZQCNewNotifyMessageDataConfig::kOpenCommand, [](const base::Value& config) {
            // A config of another class yields "?", so a wrong type shows up as a mismatch in the
            // compared text instead of a null dereference. The other recorders do the same.
            auto notify = config.objectAs<ZQCNewNotifyMessageDataConfig>();
            return notify ? std::to_string(notify->notificationType) : std::string("?");
        });
        recordCommand(ZQCPersonAttentionMessageDataConfig::kOpenCommand, [](const base::Value& config) {
            auto people = config.objectAs<ZQCPersonAttentionMessageDataConfig>();
            // Joins the user and the kind of list: user 5001 with type 2 is noted as
            // "3000008:5001/2".
            return people ? people->userId.value_or("") + "/" + std::to_string(people->type) : std::string("?");
        });
        recordCommand(ZQCPersonalGiftListMessageDataConfig::kOpenCommand, [](const base::Value& config) {
            auto gifts = config.objectAs<ZQCPersonalGiftListMessageDataConfig>();
            return gifts ? gifts->uid.value_or("") + "/" + gifts->sexTitle.value_or("") : std::string("?");
        });
        recordCommand(ZQCPbMessageDataConfig::kOpenCommand, [](const base::Value& config) {
            auto thread = config.objectAs<ZQCPbMessageDataConfig>();
            return thread ? thread->themeID.value_or("") : std::string("?");
        });
        recordCommand(ZQCFrsMessageDataConfig::kOpenCommand, [](const base::Value& config) {
            auto forum = config.objectAs<ZQCFrsMessageDataConfig>();
            return forum ? forum->forumName.value_or("") : std::string("?");
        });
    }
    // Both singletons outlive the fixture, so a pending link or a visible toast is cleared for the
    // next test.
    ~TabBarNoticesTest() override {
        ZQCGlobalMsgController::sharedInstance()->resetForTesting();
        ZQCProgressHUD::resetForTesting();
    }

    // Registers a handler for one command number. The detail function is captured by value,
    // because the manager calls the handler long after this method has returned.
    void recordCommand(int64_t cmd, std::function<std::string(const base::Value&)> detail) {
        MXPMessageManager::sharedInstance()->registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
            cmd, [this, cmd, detail](const std::shared_ptr<MXPRequestMessage>& request) {
                auto config = request->dataConfig.objectAs<ZQCBaseMessageDataConfig>();
                // Applies to every recorded command: its config must point to the shell's own
                // navigation controller, which it holds weakly.
                EXPECT_TRUE(config && config->navigationController.lock() == shellNavigation_);
                commands_.push_back(std::to_string(cmd) + ":" + detail(request->dataConfig));
                // The null response means that the command is only noted. No screen is pushed for
                // it, so the navigation stack keeps its size.
                return std::shared_ptr<MXPResponsedMessage>();
            }));
    }

    // Lets a transition and the navigation guard after it end.
    void settle() { time_.advance(ZQCNavigationController::kWatchdogDelay + 1); }

    static void post(const char* name, std::shared_ptr<base::Dictionary> info = nullptr) {
        base::NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
    }

    std::vector<std::string> commands_;
};

// Each case starts on the Discover tab with nothing above the tab bar, and the stack must still
// hold one controller afterwards: from here even the message types only switch the tab.
TEST_F(TabBarNoticesTest, TappedTypedPushOpensTheScreenOfItsType) {
    // The id returns in the expected follower and gift commands, which shows that those lists open
    // for the logged-in user.
    zqtest::TestLogin login("5001");
    struct Case {
        const char* name;
        const char* info;
        std::vector<std::string> commands;
        int tab;
        bool messageScreenPushed;
    };
    // This is the tab selected before each case, so a case that expects it expects no switch.
    const int stay = ZQCTabBarController::kDiscoverTab;
    // Types 2 and 4 share command 3000006 and differ only in the notification type they pass, 1
    // and 0.
    const Case cases[] = {
        {"mentions", R"({"msgType": 2, "appStatus": 0})", {"3000006:1"}, stay, false},
        {"replies", R"({"msgType": 4, "appStatus": 0})", {"3000006:0"}, stay, false},
        {"follows and fans", R"({"msgType": 3, "appStatus": 0})", {"3000008:5001/2"}, stay, false},
        {"received gifts", R"({"msgType": 9, "appStatus": 0})", {"3000010:5001/我"}, stay, false},
        {"message screen from the tab bar: the message tab",
         R"({"msgType": 5, "appStatus": 0})",
         {},
         ZQCTabBarController::kMessagesTab,
         false},
        {"with a sub-type it is the message tab",
         R"({"msgType": 5, "appStatus": 0, "subtp": "2"})",
         {},
         ZQCTabBarController::kMessagesTab,
         false},
        {"arrived while active: nothing", R"({"msgType": 2, "appStatus": 1})", {}, stay, false},
        {"type as text: nothing", R"({"msgType": "2", "appStatus": 0})", {}, stay, false},
        {"unknown type", R"({"msgType": 99, "appStatus": 0})", {}, stay, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        commands_.clear();
        tabBar_->setSelectedIndex(stay);
        post(ZQCTabBarController::kPushNotification, zqtest::jsonDictionary(c.info));
        time_.runUntilIdle();
        EXPECT_EQ(commands_, c.commands);
        EXPECT_EQ(tabBar_->selectedIndex(), c.tab);
        EXPECT_EQ(shellNavigation_->viewControllers().size(), 1u);
    }
}

// Follow the stack size: an opened screen makes it 2, the type 5 push adds the message screen for
// 3, and type 7 leaves it at 3. One more screen makes it 4, and from there type 7 pops everything
// down to the tab bar and selects the message tab.
TEST_F(TabBarNoticesTest, PushOverAnOpenScreenPushesTheMessageScreenOrPopsToTheMessageTab) {
    // Settling at once keeps the guard of this push from overlapping with the navigation that the
    // next notice starts.
    auto open = [&] {
        shellNavigation_->pushViewController(ui::ViewController::create(), false);
        settle();
    };
    open();
    post(ZQCTabBarController::kPushNotification, zqtest::jsonDictionary(R"({"msgType": 5, "appStatus": 0})"));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCMessageViewController>(shellNavigation_->topViewController()));
    // Type 7 over the message screen changes nothing.
    post(ZQCTabBarController::kPushNotification, zqtest::jsonDictionary(R"({"msgType": 7, "appStatus": 0})"));
    settle();
    EXPECT_EQ(shellNavigation_->viewControllers().size(), 3u);

    open();
    // Starts from another tab, so that ending on the message tab proves the push selected it.
    tabBar_->setSelectedIndex(ZQCTabBarController::kFeaturedTab);
    post(ZQCTabBarController::kPushNotification, zqtest::jsonDictionary(R"({"msgType": 7, "appStatus": 0})"));
    settle();
    EXPECT_EQ(shellNavigation_->topViewController(), tabBar_);
    EXPECT_EQ(tabBar_->selectedIndex(), ZQCTabBarController::kMessagesTab);
}

// The link must open more than 0.5 and at most 1.5 seconds after viewDidAppear: the first check
// finds no command yet, the second finds the result.
TEST_F(TabBarNoticesTest, PendingPushLinkOpensOnceTheTabBarAppeared) {
    struct Case {
        const char* url;
        std::vector<std::string> commands;
        int tab;
        bool webPage;
    };
    const int stay = ZQCTabBarController::kDiscoverTab;
    // The thread number is taken from the path, so /p/8123 gives "3000002:8123". The escaped forum
    // name is decoded before it is passed on. The last two links send nothing: one has no name,
    // and %E6%91 stops inside a three-byte UTF-8 character.
    const Case cases[] = {
        {"http://forum.example.com/p/8123", {"3000002:8123"}, stay, false},
        {"http://www.example.com/act/opfeatureSpring", {}, stay, true},
        {"tab://home", {}, ZQCTabBarController::kLikedForumsTab, false},
        {"frs:music", {"3000001:music"}, stay, false},
        // A push's forum name comes escaped, and is checked as any link's.
        {"frs:%E6%91%84%E5%BD%B1", {"3000001:摄影"}, stay, false},
        {"frs:", {}, stay, false},
        {"frs:%E6%91", {}, stay, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        commands_.clear();
        // The web page case leaves its page on the stack, so each case first returns to the tab
        // bar.
        shellNavigation_->popToRootViewController(false);
        settle();
        tabBar_->setSelectedIndex(stay);
        ZQCGlobalMsgController::sharedInstance()->setPushUrl(c.url);
        tabBar_->viewDidAppear(false);
        time_.advance(0.5);
        EXPECT_TRUE(commands_.empty());
        time_.advance(1);
        EXPECT_EQ(commands_, c.commands);
        EXPECT_EQ(tabBar_->selectedIndex(), c.tab);
        EXPECT_EQ(std::dynamic_pointer_cast<ZQCWebViewController>(shellNavigation_->topViewController()) != nullptr,
                  c.webPage);
        // The link is used up even when it opened nothing, so a bad one is not tried again at the
        // next appearance.
        EXPECT_FALSE(ZQCGlobalMsgController::sharedInstance()->pushUrl());
    }
}

TEST_F(TabBarNoticesTest, RefusedRequestsAskForACodeOnlyForErrorsFiveAndSix) {
    struct Case {
        const char* name;
        int64_t number;
        const char* parsed;
        ZQCProgressHUD::Kind toast;
        const char* text;
    };
    // An "info" that is not an object counts as none, so error 6 with "info": "x" still ends in a
    // toast. Error 7 carries a full info object and is ignored nevertheless, because the number
    // decides first.
    const Case cases[] = {
        {"code needed, no info", 5, R"({"error_code": "5"})", ZQCProgressHUD::Kind::Attention, "请输入验证码"},
        {"wrong code, no info", 6, R"({"info": "x"})", ZQCProgressHUD::Kind::Error, "验证码输入错误"},
        {"code needed with info: the code page", 5, R"({"info": {"vcode_type": 1}})", ZQCProgressHUD::Kind::Hidden, ""},
        {"another error", 7, R"({"info": {"vcode_type": 4}})", ZQCProgressHUD::Kind::Success, "earlier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A long-lived toast is put up beforehand to make three outcomes distinct: replaced by a
        // new text, hidden for the code page, or still "earlier" when the tab bar did nothing.
        ZQCProgressHUD::showSuccessWithStatus("earlier", 100);
        time_.runUntilIdle();
        std::shared_ptr<MXPServerAPI> call = std::make_shared<RefusedCall>(c.number, base::Json::parse(c.parsed));
        base::NotificationCenter::defaultCenter().post(MXPServerAPI::kFailedNotification, call);
        time_.runUntilIdle();
        EXPECT_EQ(ZQCProgressHUD::current().kind, c.toast);
        EXPECT_EQ(ZQCProgressHUD::current().text, c.text);
    }
}

// Code type "4" adds a panel to the window, while type "1" presents a page over the tab bar. Only
// the panel is announced by the notification, so the counter stays at 1 to the end.
TEST_F(TabBarNoticesTest, ACodeRefusalOpensItsVerificationScreenForTheVeryCall) {
    int gridAnnounced = 0;
    auto announced = base::NotificationCenter::defaultCenter().addObserver(
        ZQCTabBarController::kVcodeShowNotification, nullptr, [&](const base::Notification&) { ++gridAnnounced; });
    // Returns the call so that the test can later compare it with the one the page holds.
    auto refuse = [](const char* parsed) {
        std::shared_ptr<MXPServerAPI> call = std::make_shared<RefusedCall>(5, base::Json::parse(parsed));
        base::NotificationCenter::defaultCenter().post(MXPServerAPI::kFailedNotification, call);
        return call;
    };
    // The panel is looked for among the window's direct subviews, not inside the tab bar's own
    // view.
    auto panels = [&] {
        return std::count_if(window_->subviews().begin(), window_->subviews().end(),
                             [](const auto& view) { return std::dynamic_pointer_cast<ZQCCodeView>(view) != nullptr; });
    };
    auto grid = refuse(R"({"info": {"vcode_type": "4", "vcode_md5": "id-4"}})");
    time_.runUntilIdle();
    EXPECT_EQ(gridAnnounced, 1);
    EXPECT_TRUE(tabBar_->showCodeView());
    ASSERT_EQ(panels(), 1);
    // A second grid refusal while the panel is up only says the code was wrong.
    refuse(R"({"info": {"vcode_type": "4"}})");
    time_.runUntilIdle();
    EXPECT_EQ(panels(), 1);
    EXPECT_EQ(ZQCProgressHUD::current().text, "验证码输入错误");
    // The loop is not run before the next checks: the panel must be gone and its flag cleared by
    // the time post returns.
    base::NotificationCenter::defaultCenter().post(ZQCTabBarController::kSendReplayFinishNotification);
    EXPECT_EQ(panels(), 0);
    EXPECT_FALSE(tabBar_->showCodeView());

    auto picture = refuse(R"({"info": {"vcode_type": "1", "vcode_md5": "id-1", "vcode_pic_url": ""}})");
    time_.runUntilIdle();
    auto page = std::dynamic_pointer_cast<ZQCOldVCodeViewController>(tabBar_->presentedViewController());
    ASSERT_TRUE(page);
    // Compares pointers, so another call with equal content would not pass.
    EXPECT_EQ(page->api(), picture);
    EXPECT_EQ(page->vCodeMD5(), "id-1");
    EXPECT_EQ(gridAnnounced, 1);
}

// The value stored per user names the last alert shown: "1" for expiring, "2" for expired, "0"
// after a purchase. An alert appears only when the state moves on, for example from "1" to "2",
// and the new value is stored with it. An unknown value such as "9" is kept and silences both
// alerts.
TEST_F(TabBarNoticesTest, MembershipAlertShowsOncePerStateAndDay) {
    zqtest::TestLogin login("6001");
    const std::string key = "MemberInfo_6001";
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        double endFromNow;
        std::optional<std::string> title;
        std::optional<std::string> kept;
    };
    // The expiring alert needs an end strictly between now and 259200 seconds ahead, which is 3 ×
    // 86400. So 259199 alerts, while 259200 and 0 do not; -10 counts as expired.
    const Case cases[] = {
        {"expiring", std::nullopt, 259199, "会员即将到期", "1"},
        {"three days ahead: nothing", std::nullopt, 259200, std::nullopt, std::nullopt},
        {"ends now: nothing", std::nullopt, 0, std::nullopt, std::nullopt},
        {"expired after the expiring alert", "1", -10, "会员已过期", "2"},
        {"expiring shown already", "1", 100, std::nullopt, "1"},
        {"expired shown already", "2", -10, std::nullopt, "2"},
        {"reset after a purchase", "0", -10, "会员已过期", "2"},
        {"another value stops the alerts", "9", -10, std::nullopt, "9"},
    };
    auto& defaults = base::UserDefaults::standard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An unset value must really be absent, since the case before may have written the key.
        if (c.stored)
            (void)defaults.setObject(key, base::Value(*c.stored));
        else
            defaults.removeObject(key);
        // Computed anew for each case because the clock moves on between them, and the limits are
        // tested to the second.
        const double end = base::Clock::current().unixTime() + c.endFromNow;
        // A new alert is recognised by the list growing, so one left over from before is not
        // mistaken for it.
        const size_t before = ui::AlertView::visibleAlerts().size();
        base::NotificationCenter::defaultCenter().post(
            ZQCMemberInfoReminder::kPostMemberInfoNotification,
            base::Dictionary::create({{"endTime", base::Value(end)}, {"expireRemind", base::Value("会员")}}));
        time_.runUntilIdle();
        auto alerts = ui::AlertView::visibleAlerts();
        EXPECT_EQ(alerts.size() > before ? std::optional<std::string>(alerts.back()->title()) : std::nullopt, c.title);
        EXPECT_EQ(defaults.string(key), c.kept);
        // Tapping button 1 on each alert shown is what produces the statistics counted after the
        // loop.
        if (alerts.size() > before)
            alerts.back()->tapButton(1);
        time_.advance(1);
    }
    std::vector<std::string> stats;
    for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
        stats.push_back(record.text);
    // Three cases show an alert: the first is the expiring one, the fourth and seventh are expired
    // ones, hence one and two records.
    EXPECT_EQ(std::count(stats.begin(), stats.end(), "user_expire_pay"), 1);
    EXPECT_EQ(std::count(stats.begin(), stats.end(), "user_overdue_pay"), 2);

    // A purchase writes "0", the value from which the table above shows an expired alert again.
    post(ZQCTabBarController::kOpenVipSuccessNotification);
    EXPECT_EQ(defaults.string(key), "0");
    // The standard defaults outlive the test, so its key is removed by hand.
    defaults.removeObject(key);
}

// The old flag does not matter: "0", "1" and "x" all become "1". The entries are also rewritten as
// text, so the number 22 becomes "22" and a missing forumId becomes "".
TEST_F(TabBarNoticesTest, EveryPromotedForumShowsItsPromotionAgain) {
    auto& defaults = base::UserDefaults::standard();
    auto list = base::Json::parse(
        R"([{"forumId": "1", "showPromotion": "0"}, {"forumId": 22, "showPromotion": "1"}, {"showPromotion": "x"}])");
    (void)defaults.setObject(ZQCTabBarController::kFrsPromotionListKey, list);
    ZQCTabBarController::showFrsPromotion();
    // Comparing the written JSON checks the types too, as 22 and "22" would look different.
    EXPECT_EQ(base::Json::write(defaults.object(ZQCTabBarController::kFrsPromotionListKey)),
              R"([{"forumId":"1","showPromotion":"1"},{"forumId":"22","showPromotion":"1"},)"
              R"({"forumId":"","showPromotion":"1"}])");
    defaults.removeObject(ZQCTabBarController::kFrsPromotionListKey);
}

// The badge shows the private chats, that is chats minus news: 3 and 0 give the number 3. With 2
// and 2 nothing private is left, so only the dot appears, and with 0 and 0 both are gone.
TEST_F(TabBarNoticesTest, MessageTabBadgeFollowsTheCountersBeforeAndAfterTheViewLoads) {
    auto fresh = ZQCTabBarController::create();
    auto counters = ZQCNewMessageManager::getInstance();
    struct Step {
        const char* name;
        int64_t chats;
        int64_t news;
        std::optional<std::string> number;
        bool dot;
    };
    const Step steps[] = {
        {"private chats", 3, 0, "3", false},
        {"group news only", 2, 2, std::nullopt, true},
        {"all read", 0, 0, std::nullopt, false},
    };
    // Both tab bars follow the same counters; the loop only changes which one is read. The new one
    // has not been put on screen, so it covers the time before its view loads.
    for (const auto* tabBar : {&fresh, &tabBar_}) {
        for (const auto& s : steps) {
            SCOPED_TRACE(s.name);
            counters->updateChatNumNotice(s.chats, s.news, s.chats - s.news, 0, 0, 0);
            time_.runUntilIdle();
            EXPECT_EQ((*tabBar)->badgeValueAtIndex(ZQCTabBarController::kMessagesTab), s.number);
            EXPECT_EQ((*tabBar)->hasBadgeDotAtIndex(ZQCTabBarController::kMessagesTab), s.dot);
        }
    }
}

} // namespace
