#include "app/shell/ShellTestSupport.h"

#include "app/friends/ZQCMessageViewController.h"
#include "app/messageconfig/ZQCNewNotifyMessageDataConfig.h"
#include "app/shell/ZQCGlobalMsgController.h"
#include "app/shell/ZQCMTStatusBarDisplayer.h"
#include "app/uifoundation/ZQCMessageRouteScreens.h"
#include "app/widgets/ZQCStatusBarOverlay.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/TabBar.h"
#include "platform/ui/application/TabBarItem.h"

#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Taps on the status-bar strip's message, reported to the displayer, open
// the screen of the message's kind on the application tree.
class StatusBarRoutingTest : public zqtest::ShellTest {
protected:
    // Started as a visitor, so that no login page covers the tree, then out
    // of visitor mode: the strip routes for anyone but a visitor.
    StatusBarRoutingTest() : ShellTest(Start::kVisitor) {
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
        window_->makeKeyAndVisible();
        MXPMessageManager::sharedInstance()->registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
            ZQCNewNotifyMessageDataConfig::kOpenCommand, [this](const std::shared_ptr<MXPRequestMessage>& request) {
                auto config = request->dataConfig.objectAs<ZQCNewNotifyMessageDataConfig>();
                if (config)
                    notices_.push_back({config->navigationController.lock(), config->notificationType});
                return std::shared_ptr<MXPResponsedMessage>();
            }));
    }
    ~StatusBarRoutingTest() override { ZQCAccountSettings::sharedSettings()->setVisitorMode(false); }

    void tap(int kind) {
        ZQCMTStatusBarDisplayer().statusBarOverlayDidRecognizeGesture(kind);
        time_.advance(1);
    }
    static void counts(int64_t chats, const char* replyme, const char* atme) {
        auto counters = ZQCNewMessageManager::getInstance();
        counters->setReplyMeReminder(true);
        counters->setAtMeReminder(true);
        counters->setMessageCounts(base::Value(base::Dictionary::create({{"replyme", replyme}, {"atme", atme}})));
        counters->updateChatNumNotice(chats, 0, chats, 0, 0, 0);
    }

    std::vector<std::pair<std::shared_ptr<ui::NavigationController>, int64_t>> notices_;
};

TEST_F(StatusBarRoutingTest, EachKindOpensItsScreenWhenThereIsSomethingToSee) {
    struct Case {
        const char* name;
        int kind;
        int64_t chats;
        const char* replyme;
        const char* atme;
        int64_t noticeList; // -1: no notices page
        int tab;
        const char* stat;
    };
    const int stay = ZQCTabBarController::kFeaturedTab;
    const Case cases[] = {
        {"chats from the tab bar: the message tab", ZQCGlobalMsgController::kChats, 2, "0", "0", -1,
         ZQCTabBarController::kMessagesTab, "Status_click_into_cahtList"},
        {"no unread chats: nothing", ZQCGlobalMsgController::kChats, 0, "0", "0", -1, stay, ""},
        {"replies", ZQCGlobalMsgController::kReplies, 0, "3", "0", 0, stay, ""},
        {"no replies, reminder on: nothing", ZQCGlobalMsgController::kReplies, 0, "0", "0", -1, stay, ""},
        // The notices open on the replies while some are unread.
        {"mentions with replies unread", ZQCGlobalMsgController::kMentions, 0, "2", "1", 0, stay, ""},
        {"mentions", ZQCGlobalMsgController::kMentions, 0, "0", "1", 1, stay, ""},
        {"sign-in result", ZQCGlobalMsgController::kSignIn, 0, "0", "0", -1, stay, "SignTogetherBKSignSuccess"},
        {"unknown kind", 9, 5, "5", "5", -1, stay, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices_.clear();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        tabBar_->setSelectedIndex(stay);
        // The menu refreshes the counters when it shows.
        sideMenu_->presentLeftMenuViewController();
        time_.advance(1);
        counts(c.chats, c.replyme, c.atme);
        tap(c.kind);
        // The side menu closes for every kind.
        EXPECT_FALSE(sideMenu_->isLeftMenuShowing());
        EXPECT_EQ(tabBar_->selectedIndex(), c.tab);
        if (c.noticeList < 0) {
            EXPECT_TRUE(notices_.empty());
        } else {
            ASSERT_EQ(notices_.size(), 1u);
            EXPECT_EQ(notices_[0].first, shellNavigation_);
            EXPECT_EQ(notices_[0].second, c.noticeList);
        }
        const auto& records = ZQCNewStatisticLogService::sharedInstance()->records();
        EXPECT_EQ(records.empty() ? std::string() : records.back().text, c.stat);
    }
}

TEST_F(StatusBarRoutingTest, ChatsOverAnOpenScreenPushTheMessageScreen) {
    shellNavigation_->pushViewController(ui::ViewController::create(), false);
    time_.advance(ZQCNavigationController::kWatchdogDelay + 1);
    counts(4, "0", "0");
    tabBar_->setBadgeNum(ZQCTabBarController::kMessagesTab, "4");
    ZQCMTStatusBarDisplayer().statusBarOverlayDidRecognizeGesture(ZQCGlobalMsgController::kChats);
    // The badge text goes as the screen opens (the counters may set it again later).
    EXPECT_FALSE(tabBar_->tabBar()->items()[ZQCTabBarController::kMessagesTab]->badgeValue());
    time_.advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCMessageViewController>(shellNavigation_->topViewController()));
    // Already on the message screen: nothing more.
    time_.advance(ZQCNavigationController::kWatchdogDelay + 1);
    tap(ZQCGlobalMsgController::kChats);
    EXPECT_EQ(shellNavigation_->viewControllers().size(), 3u);
}

TEST_F(StatusBarRoutingTest, AFingerOnTheStripReachesTheDisplayer) {
    auto& overlay = ZQCStatusBarOverlay::sharedInstance();
    overlay.resetForTesting();
    ui::Application::shared().setStatusBarHidden(false);
    overlay.setStatusBarDelegate(ZQCMTStatusBarDisplayer::sharedInstance());
    sideMenu_->presentLeftMenuViewController();
    time_.advance(1);
    counts(0, "0", "1");
    overlay.setZequaMessageType(ZQCGlobalMsgController::kMentions);
    overlay.postNewsMessage("你有 1 条新提醒", 0);
    time_.advance(1);
    touches_.tap({100, 10});
    time_.advance(1);
    overlay.resetForTesting();
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].second, 1) << "the mentions list";
}

TEST_F(StatusBarRoutingTest, VisitorsTapInVain) {
    ZQCAccountSettings::sharedSettings()->setVisitorMode(true);
    sideMenu_->presentLeftMenuViewController();
    time_.advance(1);
    counts(3, "3", "3");
    // Only the taps count: earlier tests in this process may have left records.
    ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    for (int kind = ZQCGlobalMsgController::kChats; kind <= ZQCGlobalMsgController::kSignIn; ++kind)
        tap(kind);
    EXPECT_TRUE(sideMenu_->isLeftMenuShowing());
    EXPECT_TRUE(notices_.empty());
    EXPECT_TRUE(ZQCNewStatisticLogService::sharedInstance()->records().empty());
}

} // namespace

namespace {

// What the conversations and notices areas will give: a chat, the chat
// list and the notices page, as the router finds them on top.
class ChatScreen final : public ui::ViewController, public ZQCIMUserChatScreen {};
class ChatListScreen final : public ui::ViewController, public ZQCChatMessageListScreen {
public:
    void refreshData() override { ++refreshes; }
    int refreshes = 0;
};
class NoticesScreen final : public ui::ViewController, public ZQCNewNotifyScreen {
public:
    void changeType(int64_t list, bool refresh) override { changes.push_back({list, refresh}); }
    std::vector<std::pair<int64_t, bool>> changes;
};

TEST_F(StatusBarRoutingTest, NewChatsLeadBackToTheListOrRefreshTheOpenListOrMessageScreen) {
    time_.runUntilIdle();
    zqtest::NotificationRecorder recounts({ZQCNewMessageManager::kNewMessageNotification});
    // A recount (the message screen's refresh) finds no chats in the store:
    // every tap comes with its own news.
    auto tapChats = [this] {
        time_.advance(ZQCNavigationController::kWatchdogDelay + 1);
        counts(3, "0", "0");
        tap(ZQCGlobalMsgController::kChats);
    };
    // A chat opened from the chat list: back to the list.
    auto list = std::make_shared<ChatListScreen>();
    auto chat = std::make_shared<ChatScreen>();
    shellNavigation_->setViewControllers({tabBar_, list, chat}, false);
    tapChats();
    EXPECT_EQ(shellNavigation_->topViewController(), list);
    EXPECT_EQ(list->refreshes, 0);
    // The open list is refreshed.
    tapChats();
    EXPECT_EQ(list->refreshes, 1);
    // A chat opened elsewhere: the message screen opens over it.
    time_.advance(ZQCNavigationController::kWatchdogDelay + 1);
    shellNavigation_->setViewControllers({tabBar_, chat}, false);
    tapChats();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCMessageViewController>(shellNavigation_->topViewController()));
    // An open message screen counts its conversations again.
    time_.advance(ZQCNavigationController::kWatchdogDelay + 1);
    counts(3, "0", "0");
    const size_t before = recounts.count(ZQCNewMessageManager::kNewMessageNotification);
    tap(ZQCGlobalMsgController::kChats);
    EXPECT_GT(recounts.count(ZQCNewMessageManager::kNewMessageNotification), before);
    // From the tab bar the message tab is selected and its screen refreshed.
    time_.advance(ZQCNavigationController::kWatchdogDelay + 1);
    shellNavigation_->setViewControllers({tabBar_}, false);
    tabBar_->selectTab(ZQCTabBarController::kFeaturedTab);
    time_.advance(ZQCNavigationController::kWatchdogDelay + 1);
    counts(3, "0", "0");
    const size_t beforeTab = recounts.count(ZQCNewMessageManager::kNewMessageNotification);
    tap(ZQCGlobalMsgController::kChats);
    EXPECT_EQ(tabBar_->selectedIndex(), ZQCTabBarController::kMessagesTab);
    EXPECT_GT(recounts.count(ZQCNewMessageManager::kNewMessageNotification), beforeTab);
    EXPECT_EQ(shellNavigation_->topViewController(), tabBar_);
}

TEST_F(StatusBarRoutingTest, AnOpenNoticesPageSwitchesToTheTappedList) {
    counts(0, "2", "3");
    auto notices = std::make_shared<NoticesScreen>();
    shellNavigation_->setViewControllers({tabBar_, notices}, false);
    tap(ZQCGlobalMsgController::kMentions);
    tap(ZQCGlobalMsgController::kReplies);
    const std::vector<std::pair<int64_t, bool>> expected = {{1, true}, {0, true}};
    EXPECT_EQ(notices->changes, expected);
    // Nothing new was opened over it.
    EXPECT_TRUE(notices_.empty());
    EXPECT_EQ(shellNavigation_->topViewController(), notices);
}

} // namespace
