#include "app/shell/ShellTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/uifoundation/ZQCBaseViewController.h"

#include "platform/ui/view/PanGestureRecognizer.h"

#include <gtest/gtest.h>

namespace {

using zqtest::ShellTest;

class NavigationGuardTest : public ShellTest {
protected:
    // Lets a transition finish and the guard release.
    void settle() { time_.advance(1); }
};

TEST_F(NavigationGuardTest, PushLocksUntilShownAndABitAfter) {
    auto first = ZQCBaseViewController::create();
    auto second = ZQCBaseViewController::create();
    shellNavigation_->pushViewController(first, true);
    EXPECT_TRUE(shellNavigation_->isPushing());
    shellNavigation_->pushViewController(second, true);
    EXPECT_EQ(shellNavigation_->topViewController(), first) << "a push during a push is dropped";

    time_.advance(0.4); // the transition is over; the release is 0.15 s later
    EXPECT_FALSE(shellNavigation_->canDoAction());
    time_.advance(0.2);
    EXPECT_TRUE(shellNavigation_->canDoAction());
    shellNavigation_->pushViewController(second, true);
    EXPECT_EQ(shellNavigation_->topViewController(), second);
}

TEST_F(NavigationGuardTest, ScreenAlreadyOnTheStackIsNeverPushedAgain) {
    auto deeper = ZQCBaseViewController::create();
    shellNavigation_->pushViewController(deeper, false);
    settle();
    shellNavigation_->pushViewController(ZQCBaseViewController::create(), false);
    settle();
    for (const auto& again :
         {deeper, std::static_pointer_cast<ZQCBaseViewController>(shellNavigation_->topViewController())}) {
        shellNavigation_->pushViewController(again, false);
        EXPECT_TRUE(shellNavigation_->canDoAction()) << "a refused push sets no flag";
    }
    EXPECT_EQ(shellNavigation_->viewControllers().size(), 3u);
}

TEST_F(NavigationGuardTest, PopThatMovesNothingReleasesAtOnce) {
    EXPECT_EQ(shellNavigation_->popViewController(true), nullptr) << "the root alone is never popped";
    EXPECT_TRUE(shellNavigation_->canDoAction());

    shellNavigation_->pushViewController(ZQCBaseViewController::create(), false);
    settle();
    EXPECT_TRUE(shellNavigation_->popToViewController(ZQCBaseViewController::create(), true).empty());
    EXPECT_TRUE(shellNavigation_->canDoAction());
    EXPECT_TRUE(shellNavigation_->popToViewController(shellNavigation_->topViewController(), true).empty());
    EXPECT_TRUE(shellNavigation_->canDoAction());

    EXPECT_NE(shellNavigation_->popViewController(true), nullptr);
    EXPECT_TRUE(shellNavigation_->isPopping());
    EXPECT_EQ(shellNavigation_->popViewController(true), nullptr) << "a pop during a pop is refused";
    settle();
    EXPECT_TRUE(shellNavigation_->canDoAction());
}

TEST_F(NavigationGuardTest, WatchdogReleasesAGuardNothingElseReleases) {
    // Off screen the stack changes without transitions, so no did-show comes.
    auto offScreen = ZQCNavigationController::create(ui::ViewController::create());
    offScreen->pushViewController(ZQCBaseViewController::create(), false);
    EXPECT_TRUE(offScreen->isPushing());
    time_.advance(ZQCNavigationController::kWatchdogDelay - 0.1);
    EXPECT_FALSE(offScreen->canDoAction());
    time_.advance(0.2);
    EXPECT_TRUE(offScreen->canDoAction());
}

TEST_F(NavigationGuardTest, SideMenuIsDraggableOnlyAtTheRootOutsideVisitorMode) {
    EXPECT_NE(sideMenu_->panGestureRecognizer(), nullptr);
    sideMenu_->presentLeftMenuViewController();
    settle();
    ASSERT_TRUE(sideMenu_->isLeftMenuShowing());

    shellNavigation_->pushViewController(ZQCBaseViewController::create(), false);
    EXPECT_FALSE(sideMenu_->isLeftMenuShowing()) << "a push closes the open menu";
    settle();
    EXPECT_EQ(sideMenu_->panGestureRecognizer(), nullptr);
    EXPECT_FALSE(sideMenu_->settings().panGestureEnabled);

    shellNavigation_->popViewController(false);
    settle();
    EXPECT_NE(sideMenu_->panGestureRecognizer(), nullptr);

    ZQCAccountSettings::sharedSettings()->setIsVisitorMode(true);
    shellNavigation_->pushViewController(ZQCBaseViewController::create(), false);
    settle();
    shellNavigation_->popViewController(false);
    settle();
    EXPECT_EQ(sideMenu_->panGestureRecognizer(), nullptr);
    ZQCAccountSettings::sharedSettings()->setIsVisitorMode(false);
}

TEST_F(NavigationGuardTest, BackSwipeFollowsTheTopScreen) {
    auto fixed = ZQCBaseViewController::create();
    fixed->setSlideBackEnabled(false);
    shellNavigation_->pushViewController(fixed, false);
    settle();
    EXPECT_FALSE(shellNavigation_->interactivePopGestureRecognizer()->isEnabled());
    shellNavigation_->pushViewController(ZQCBaseViewController::create(), false);
    settle();
    EXPECT_TRUE(shellNavigation_->interactivePopGestureRecognizer()->isEnabled());
}

} // namespace
