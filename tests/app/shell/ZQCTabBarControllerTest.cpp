#include "app/account/ZQCAccountSettings.h"
#include "app/shell/ZQCTabBarController.h"

#include <gtest/gtest.h>

namespace {

constexpr int kMessages = ZQCTabBarController::kMessagesTab;

TEST(ZQCTabBarController, DotNeverCoversTheSelectedTabOrANumber) {
    ZQCTabBarController tabBar;
    tabBar.setSelectedIndex(kMessages);
    tabBar.setBadgeDotAtIndex(kMessages);
    EXPECT_FALSE(tabBar.hasBadgeDotAtIndex(kMessages));

    tabBar.setSelectedIndex(0);
    tabBar.setBadgeNumberAtIndex(kMessages, "7");
    tabBar.setBadgeDotAtIndex(kMessages);
    EXPECT_FALSE(tabBar.hasBadgeDotAtIndex(kMessages));
    EXPECT_EQ(tabBar.badgeValueAtIndex(kMessages), "7");

    tabBar.setBadgeDotAtIndex(ZQCTabBarController::kTabCount);
    tabBar.setBadgeDotAtIndex(-1);
    tabBar.setBadgeDotAtIndex(ZQCTabBarController::kDiscoverTab);
    EXPECT_TRUE(tabBar.hasBadgeDotAtIndex(ZQCTabBarController::kDiscoverTab));
}

TEST(ZQCTabBarController, NumberReplacesTheDotAndZeroTakesItAway) {
    ZQCTabBarController tabBar;
    tabBar.setBadgeDotAtIndex(kMessages);
    tabBar.setBadgeNumberAtIndex(kMessages, std::nullopt);
    EXPECT_TRUE(tabBar.hasBadgeDotAtIndex(kMessages));

    tabBar.setBadgeNumberAtIndex(kMessages, "120");
    EXPECT_FALSE(tabBar.hasBadgeDotAtIndex(kMessages));
    EXPECT_EQ(tabBar.badgeValueAtIndex(kMessages), "120");

    tabBar.setBadgeNumberAtIndex(kMessages, "0");
    EXPECT_EQ(tabBar.badgeValueAtIndex(kMessages), std::nullopt);

    tabBar.setBadgeNumberAtIndex(kMessages, "3");
    tabBar.dismissBadgeAtIndex(kMessages);
    EXPECT_EQ(tabBar.badgeValueAtIndex(kMessages), std::nullopt);

    ZQCAccountSettings::sharedSettings()->setIsVisitorMode(true);
    tabBar.setBadgeNumberAtIndex(kMessages, "3");
    ZQCAccountSettings::sharedSettings()->setIsVisitorMode(false);
    EXPECT_EQ(tabBar.badgeValueAtIndex(kMessages), std::nullopt);
}

} // namespace
