/*
 * Checks the navigation-bar buttons that the tab bar controller lays out: which pair a visitor or
 * a logged-in user gets, how badges follow the message counters, and what a tap does. The fixture
 * starts with neither a login nor visitor mode. Cases that look at the bar set the user's state
 * first and then ask for a layout, since the layout picks the buttons by that state. Taps are sent
 * as control events straight to the buttons, so no touch has to find them. Results are read from
 * the controller's views, the statistics records and the notices the fixture catches.
 */
#include "app/shell/ShellTestSupport.h"

#include "app/items/ZQCBarSquareItem.h"
#include "app/messageconfig/ZQCNewNotifyMessageDataConfig.h"

#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include "app/support/TestLogin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The buttons the tab screens share in the navigation bar, on the
// application tree.
class TabBarButtonsTest : public zqtest::ShellTest {
protected:
    // Started as a visitor, so that no login page covers the tree, then out
    // of visitor mode and without a login: each case logs in as it needs.
    TabBarButtonsTest() : ShellTest(Start::kVisitor) {
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
        MXPMessageManager::sharedInstance()->registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
            ZQCNewNotifyMessageDataConfig::kOpenCommand, [this](const std::shared_ptr<MXPRequestMessage>& request) {
                // Only the list asked for is kept. A request without this kind of config leaves no
                // entry, so a missing one shows up as a wrong size.
                if (auto config = request->dataConfig.objectAs<ZQCNewNotifyMessageDataConfig>())
                    notices_.push_back(config->notificationType);
                return std::shared_ptr<MXPResponsedMessage>();
            }));
    }
    ~TabBarButtonsTest() override { ZQCAccountSettings::sharedSettings()->setVisitorMode(false); }

    // Both helpers read the bar item anew on each call, because a layout may put another view
    // there. They need an item to be in place, so a layout must come first.
    std::shared_ptr<ui::View> left() const { return tabBar_->navigationItem()->leftBarButtonItem()->customView(); }
    std::shared_ptr<ui::View> right() const { return tabBar_->navigationItem()->rightBarButtonItem()->customView(); }
    // The right container's visible buttons, by their x.
    std::vector<double> visibleRightButtons() const {
        // The positions stay in the order of the subviews and are not sorted, so {52, 0} says that
        // the first visible button lies to the right of the second.
        std::vector<double> xs;
        for (const auto& button : right()->subviews()) {
            if (!button->isHidden())
                xs.push_back(button->frame().origin.x);
        }
        return xs;
    }
    // The texts come in the order they were recorded. Cases reset the service just before the tap
    // they measure, or the list would also hold earlier records.
    std::vector<std::string> stats() const {
        std::vector<std::string> texts;
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
            texts.push_back(record.text);
        return texts;
    }

    std::vector<int64_t> notices_;
};

TEST_F(TabBarButtonsTest, VisitorsGetRegisterAndLogin) {
    // The flag sets both the login and visitor mode: the first pass has neither, the second has
    // both. The second shows that visitor mode outweighs a stored login.
    for (const bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn);
        zqtest::TestLogin login(loggedIn ? std::optional<std::string>("7001") : std::nullopt);
        ZQCAccountSettings::sharedSettings()->setVisitorMode(loggedIn);
        tabBar_->layoutNavigationBarButtons();
        EXPECT_EQ(left(), tabBar_->regButton());
        EXPECT_EQ(right(), tabBar_->loginButton());
        EXPECT_EQ(tabBar_->regButton()->titleForState(ui::ControlState::Normal), "注册");
        EXPECT_EQ(tabBar_->loginButton()->frame().size, ui::Size(30, 44));
    }
    // The records are emptied after the layouts, so the two left belong to the two taps, in that
    // order.
    ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    tabBar_->regButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    tabBar_->loginButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(stats(), (std::vector<std::string>{"notlogin_3", "notlogin_4"}));
}

TEST_F(TabBarButtonsTest, LoggedInUsersGetThePortraitAndTheRightButtons) {
    zqtest::TestLogin login("7002");
    tabBar_->layoutNavigationBarButtons();
    EXPECT_EQ(left(), tabBar_->profileButton());
    EXPECT_EQ(tabBar_->profileButton()->frame(), ui::Rect(0, 0, 44, 34));
    // No game centre: the notifications in the first slot, the search beside.
    EXPECT_EQ(right()->frame(), ui::Rect(0, 0, 85, 34));
    EXPECT_EQ(visibleRightButtons(), (std::vector<double>{52, 0}));
    // The liked forums' form: the sign-in button in place of the search.
    tabBar_->layoutNavigationBarButtonsWithSignBtn();
    // The positions are the same as in the other form, so this line alone cannot tell the two
    // layouts apart.
    EXPECT_EQ(visibleRightButtons(), (std::vector<double>{52, 0}));
    EXPECT_NE(right()->subviews()[1], tabBar_->notifiButton());

    tabBar_->profileButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    time_.advance(1);
    EXPECT_TRUE(sideMenu_->isLeftMenuShowing());
}

TEST_F(TabBarButtonsTest, NotificationNumberFollowsUnreadRepliesAndMentions) {
    zqtest::TestLogin login("7003");
    auto counters = ZQCNewMessageManager::getInstance();
    // Both reminders are switched on before the counts arrive, so that replies and mentions are
    // allowed to count.
    counters->setReplyMeReminder(true);
    counters->setAtMeReminder(true);
    tabBar_->layoutNavigationBarButtons();
    EXPECT_TRUE(tabBar_->notifiNumberBadge()->isHidden());
    counters->setMessageCounts(base::Value(base::Dictionary::create({{"replyme", "2"}, {"atme", "1"}})));
    // All chat numbers are zero, so the badge's "3" can only be 2 replies + 1 mention.
    counters->updateChatNumNotice(0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(tabBar_->notifiNumberBadge()->isHidden());
    EXPECT_EQ(tabBar_->notifiNumLabel()->text(), "3");

    ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    tabBar_->notifiButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The tap itself hides the number; the case does not change the counters in between.
    EXPECT_TRUE(tabBar_->notifiNumberBadge()->isHidden());
    // List 0 is asked for, the replies, as there are still unread ones.
    EXPECT_EQ(notices_, std::vector<int64_t>{0});
    EXPECT_EQ(stats(), std::vector<std::string>{"titlebar_bell"});
}

TEST_F(TabBarButtonsTest, ProfileDotChangesOnlyWithTheCounters) {
    zqtest::TestLogin login("7004");
    tabBar_->layoutNavigationBarButtons();
    const auto& dot = tabBar_->profileRedDot();
    EXPECT_TRUE(dot->isHidden());
    // Setting the counter is enough to show the dot; no layout or update call is needed.
    ZQCNewMessageManager::getInstance()->setBookmarkNum(2);
    EXPECT_FALSE(dot->isHidden());
    // Hidden by the side menu: the same counters leave it hidden.
    tabBar_->hiddenPortailRedBadge();
    tabBar_->updateProfileRedBadge();
    EXPECT_TRUE(dot->isHidden());
    // Going from 2 to 3 is a change in the counters, so the dot comes back, where the update with
    // an unchanged 2 left it hidden.
    ZQCNewMessageManager::getInstance()->setBookmarkNum(3);
    EXPECT_FALSE(dot->isHidden());
}

TEST_F(TabBarButtonsTest, SignInNeedsALoginAndAValidItem) {
    struct Case {
        const char* name;
        bool loggedIn;
        const char* valid;
        const char* toast;
        std::vector<std::string> stats;
        std::string shownToast;
    };
    // In every row the entry is recorded, even when logged out. The second record needs both a
    // login and a valid item, and a toast appears only for an item that is not valid and has text
    // to show.
    const Case cases[] = {
        {"logged out", false, "1", "", {"SignTogetherEntry"}, ""},
        {"valid on the liked forums", true, "1", "", {"SignTogetherEntry", "signall_enter_click"}, ""},
        {"not valid: its toast", true, "0", "  明天再来  ", {"SignTogetherEntry"}, "明天再来"},
        {"not valid, blank toast", true, "0", "   ", {"SignTogetherEntry"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The login lives for one pass only, so the next row starts without it.
        zqtest::TestLogin login(c.loggedIn ? std::optional<std::string>("7005") : std::nullopt);
        ZQCProgressHUD::resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        tabBar_->setSelectedIndex(ZQCTabBarController::kLikedForumsTab);
        auto item = std::make_shared<ZQCBarSquareItem>();
        item->signTogetherIsValidate = c.valid;
        item->signTogetherUnvalidateToast = c.toast;
        tabBar_->signButtonClicked(item);
        EXPECT_EQ(stats(), c.stats);
        // The toast is trimmed before it is shown: "  明天再来  " becomes "明天再来", and three spaces
        // become nothing, so no toast appears.
        EXPECT_EQ(ZQCProgressHUD::current().text, c.shownToast);
    }
    ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    // No login is left after the loop, so this way in stops after its entry record, like the
    // logged-out row.
    tabBar_->jumpSignIn();
    EXPECT_EQ(stats(), std::vector<std::string>{"SignTogetherEntry"});
}

TEST_F(TabBarButtonsTest, PortraitFadesWithTheSideMenu) {
    zqtest::TestLogin login("7006");
    tabBar_->layoutNavigationBarButtons();
    const auto& profile = tabBar_->profileButton();
    // The transition callback is called directly to give exact values. The alpha is 1 minus the
    // share shown: 0.25 gives 0.75.
    tabBar_->sideMenuMenuViewControllerDidTransit(*sideMenu_, 0.25);
    EXPECT_DOUBLE_EQ(profile->alpha(), 0.75);
    // A share below zero would give 1.1, so the alpha must stop at 1.
    tabBar_->sideMenuMenuViewControllerDidTransit(*sideMenu_, -0.1);
    EXPECT_DOUBLE_EQ(profile->alpha(), 1);
    ZQCNewMessageManager::getInstance()->setBookmarkNum(1);
    // The dot has to be visible first, or finding it hidden after the menu opens would prove
    // nothing.
    ASSERT_FALSE(tabBar_->profileRedDot()->isHidden());
    sideMenu_->presentLeftMenuViewController();
    time_.advance(1);
    EXPECT_TRUE(tabBar_->profileRedDot()->isHidden());
    // The same rule at the end of a real transition: fully open gives 0, and closing brings the
    // portrait back to 1.
    EXPECT_DOUBLE_EQ(profile->alpha(), 0);
    sideMenu_->hideMenuViewController();
    time_.advance(1);
    EXPECT_DOUBLE_EQ(profile->alpha(), 1);
}

} // namespace
