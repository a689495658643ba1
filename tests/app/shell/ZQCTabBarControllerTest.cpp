/*
 * Tests the tab bar from its badges up to the choice of the start tab. The badge tests run once as
 * a pad and once as a phone, each with a tab bar made for that device. The shell tests use the
 * assembled shell and reach the tab bar indirectly, through unread counters, a real tap or stored
 * data. Dots and numbers share a place on a tab, so most badge checks are about which of the two
 * wins.
 */
#include "app/shell/ShellTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/widgets/ZQCBadgeView.h"
#include "app/items/ZQCBarSquareItem.h"
#include "app/items/ZQCLikeForumItem.h"
#include "app/support/TestLogin.h"
#include "mxp/core/storage/MXPStorage.h"
#include "support/NotificationRecorder.h"

#include "platform/ui/application/TabBar.h"
#include "platform/ui/application/TabBarItem.h"
#include "platform/ui/view/Screen.h"

#include <gtest/gtest.h>

namespace {

constexpr int kMessages = ZQCTabBarController::kMessagesTab;

class TabBarTest : public zqtest::ShellTest, public ::testing::WithParamInterface<ui::UserInterfaceIdiom> {
protected:
    // A tab bar of its own on the device of the parameter.
    std::shared_ptr<ZQCTabBarController> freshTabBar() {
        ui::DeviceProfile profile;
        profile.idiom = GetParam();
        // The profile is set before the tab bar is created and its view loaded, so that both steps
        // see the device under test.
        ui::Screen::setMainProfile(profile);
        auto tabBar = ZQCTabBarController::create();
        tabBar->loadViewIfNeeded();
        return tabBar;
    }
};

TEST_P(TabBarTest, DotNeverCoversTheSelectedTabOrANumber) {
    auto tabBar = freshTabBar();
    tabBar->setSelectedIndex(kMessages);
    // Messages is the selected tab at this point, so the request for a dot is ignored.
    tabBar->setBadgeDotAtIndex(kMessages);
    EXPECT_FALSE(tabBar->hasBadgeDotAtIndex(kMessages));

    tabBar->setSelectedIndex(0);
    tabBar->setBadgeNumberAtIndex(kMessages, "7");
    tabBar->setBadgeDotAtIndex(kMessages);
    EXPECT_FALSE(tabBar->hasBadgeDotAtIndex(kMessages));
    EXPECT_EQ(tabBar->badgeValueAtIndex(kMessages), "7");

    // kTabCount and -1 lie just outside the valid indexes at either end. Both calls have to be
    // harmless, and the valid one after them still has to work.
    tabBar->setBadgeDotAtIndex(ZQCTabBarController::kTabCount);
    tabBar->setBadgeDotAtIndex(-1);
    tabBar->setBadgeDotAtIndex(ZQCTabBarController::kDiscoverTab);
    EXPECT_TRUE(tabBar->hasBadgeDotAtIndex(ZQCTabBarController::kDiscoverTab));
    // A dot stays when its tab is then selected.
    tabBar->setSelectedIndex(ZQCTabBarController::kDiscoverTab);
    EXPECT_TRUE(tabBar->hasBadgeDotAtIndex(ZQCTabBarController::kDiscoverTab));
}

TEST_P(TabBarTest, NumberReplacesTheDotAndZeroTakesItAway) {
    auto tabBar = freshTabBar();
    tabBar->setBadgeDotAtIndex(kMessages);
    // No number at all leaves the dot alone, unlike "0", which clears the badge further down.
    tabBar->setBadgeNumberAtIndex(kMessages, std::nullopt);
    EXPECT_TRUE(tabBar->hasBadgeDotAtIndex(kMessages));

    tabBar->setBadgeNumberAtIndex(kMessages, "120");
    EXPECT_FALSE(tabBar->hasBadgeDotAtIndex(kMessages));
    // On a phone the overflow of the number badge is its picture, with no text.
    EXPECT_EQ(tabBar->badgeValueAtIndex(kMessages), GetParam() == ui::UserInterfaceIdiom::Pad ? "120" : "");

    tabBar->setBadgeNumberAtIndex(kMessages, "0");
    EXPECT_EQ(tabBar->badgeValueAtIndex(kMessages), std::nullopt);

    tabBar->setBadgeNumberAtIndex(kMessages, "3");
    tabBar->dismissBadgeAtIndex(kMessages);
    EXPECT_EQ(tabBar->badgeValueAtIndex(kMessages), std::nullopt);

    tabBar->setBadgeDotAtIndex(kMessages);
    // In visitor mode the number is refused, but only after the dot has been removed, so the tab
    // ends up with neither. The mode is switched back before the checks, which also shows that the
    // number is not put in later.
    ZQCAccountSettings::sharedSettings()->setVisitorMode(true);
    tabBar->setBadgeNumberAtIndex(kMessages, "3");
    ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
    EXPECT_EQ(tabBar->badgeValueAtIndex(kMessages), std::nullopt);
    EXPECT_FALSE(tabBar->hasBadgeDotAtIndex(kMessages)) << "the dot was taken away first";
}

TEST_P(TabBarTest, PhoneBadgesSitOnTheBarByTag) {
    auto tabBar = freshTabBar();
    tabBar->setBadgeNumberAtIndex(1, "5");
    tabBar->setBadgeDotAtIndex(3);
    const bool phone = GetParam() == ui::UserInterfaceIdiom::Phone;
    // The tag is a base plus the tab index: 400 + 1 for the number and 300 + 3 for the dot. The
    // number view is found this way only on a phone, the dot on both devices.
    auto number = std::dynamic_pointer_cast<ZQCBadgeView>(tabBar->tabBar()->viewWithTag(401));
    EXPECT_EQ(number != nullptr, phone);
    auto dot = tabBar->tabBar()->viewWithTag(303);
    ASSERT_NE(dot, nullptr);
    // A badge starts 35 points before the right edge of its tab, at (index + 1) * unit - 35. On a
    // screen 320 wide the unit is 80, so the dot on tab 3 is at 285 and the number on tab 1 at
    // 125.
    const double unit = static_cast<double>(getZQCScreenWidth() / 4);
    EXPECT_EQ(dot->frame(), ui::Rect(4 * unit - 35, 5, 10, 10));
    if (phone) {
        EXPECT_EQ(number->frame(), ui::Rect(2 * unit - 35, 5, 18, ZQCBadgeView::kHeight));
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, TabBarTest,
                         ::testing::Values(ui::UserInterfaceIdiom::Pad, ui::UserInterfaceIdiom::Phone));

using zqtest::ShellTest;
using zqtest::ShellVisitorTest;

TEST_F(ShellTest, FourTabsInOrderWithTheirTitles) {
    ASSERT_EQ(tabBar_->viewControllers().size(), 4u);
    const char* titles[] = {"进吧", "看贴", "消息", "发现"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tabBar_->viewControllerAtIndex(i)->tabBarItem()->title(), titles[i]);
    // An index past the last tab gives null and does not fail.
    EXPECT_EQ(tabBar_->viewControllerAtIndex(4), nullptr);
    EXPECT_EQ(shellNavigation_->viewControllers().front(), tabBar_);
    EXPECT_EQ(sideMenu_->sideMenuScreen(), sideMenu_->leftMenuViewController());
    EXPECT_EQ(tabBar_->selectedIndex(), ZQCTabBarController::kLikedForumsTab) << "nothing stored: tab 0";
}

TEST_F(ShellTest, MessageTabBadgeFollowsTheUnreadCounters) {
    auto counters = ZQCNewMessageManager::getInstance();
    // Private chats: their number.
    counters->updateChatNumNotice(4, 0, 4, 0, 0, 0);
    // The test never touches the tab bar itself: updating the counters alone must already have
    // changed the badge when the call returns.
    EXPECT_EQ(tabBar_->badgeValueAtIndex(kMessages), "4");
    EXPECT_FALSE(tabBar_->hasBadgeDotAtIndex(kMessages));
    // Group news alone: a dot in place of the number.
    counters->updateChatNumNotice(2, 2, 0, 0, 0, 0);
    EXPECT_EQ(tabBar_->badgeValueAtIndex(kMessages), std::nullopt);
    EXPECT_TRUE(tabBar_->hasBadgeDotAtIndex(kMessages));
    // Nothing unread: the badge goes.
    counters->updateChatNumNotice(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(tabBar_->badgeValueAtIndex(kMessages), std::nullopt);
    EXPECT_FALSE(tabBar_->hasBadgeDotAtIndex(kMessages));
}

TEST_F(ShellVisitorTest, PickingATabLogsAndAnnouncesIt) {
    // The recorder has to exist before the tap, or the notification would go by unseen.
    zqtest::NotificationRecorder posts({ZQCTabBarController::kSelectTabNotification});
    auto button = tabBar_->tabBar()->buttonAt(3);
    ASSERT_NE(button, nullptr);
    // The tap needs window coordinates, so the centre of the button is converted to the window,
    // which the null view stands for.
    touches_.tap(button->convertPointToView(button->bounds().center(), nullptr));
    time_.runUntilIdle();
    EXPECT_EQ(tabBar_->selectedIndex(), 3);
    // Ends the test if nothing was posted, because the next line reads the first post.
    ASSERT_EQ(posts.count(ZQCTabBarController::kSelectTabNotification), 1u);
    EXPECT_EQ(*posts.posts().at(0).objectAs<std::string>(), "3");
    std::vector<std::string> keys;
    for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
        keys.push_back(record.text);
    // The whole log is compared, order included, so an extra record from start-up or from the tap
    // would fail as well.
    EXPECT_EQ(keys, (std::vector<std::string>{"entrance_tab_3", "firstpage_discover"}));
}

} // namespace

namespace {

// The start tab follows the stored forum square of the user: featured posts
// for at most four liked forums, else the liked forums.
TEST_F(ShellTest, StartTabFollowsTheNumberOfLikedForums) {
    // The user id is also the end of the key used for saving below; with another id the stored
    // square would not be found.
    zqtest::TestLogin login("1001");
    struct Case {
        const char* name;
        int likedForums; // -1: nothing stored
        int expected;
    };
    // The order matters: the first row needs empty storage, and each later row overwrites the
    // square saved by the one before.
    const Case cases[] = {
        {"nothing stored", -1, ZQCTabBarController::kLikedForumsTab},
        {"no liked forums", 0, ZQCTabBarController::kFeaturedTab},
        {"exactly four", 4, ZQCTabBarController::kFeaturedTab},
        {"five", 5, ZQCTabBarController::kLikedForumsTab},
    };
    MXPStorage storage("ZQCBarSquare", kMXPStorageTypeFile);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.likedForums >= 0) {
            auto square = std::make_shared<ZQCBarSquareItem>();
            square->likeForums = base::Array::create();
            for (int i = 0; i < c.likedForums; ++i)
                square->likeForums->add(base::Value(std::make_shared<ZQCLikeForumItem>()));
            ASSERT_TRUE(storage.saveCodingObject(base::Value(square), "ZQCBarSquareInfo1001").ok());
        }
        // Moves to a tab that no row expects, so the result must come from setTabBarIndex and not
        // from a selection left over from the previous row.
        tabBar_->setSelectedIndex(ZQCTabBarController::kDiscoverTab);
        tabBar_->setTabBarIndex();
        EXPECT_EQ(tabBar_->selectedIndex(), c.expected);
    }
}

// Without the shell and its tabs the width per tab is 0, so (index + 1) * 0 - 35 gives -35 for any
// index, even 5, which no tab has.
TEST(ZQCTabBarControllerAlone, BadgeUnitIsZeroWithoutTabs) {
    auto tabBar = ZQCTabBarController::create();
    for (int index : {0, 2, 5})
        EXPECT_EQ(tabBar->xPosOfBadgeAtIndex(index), -35);
}

} // namespace
