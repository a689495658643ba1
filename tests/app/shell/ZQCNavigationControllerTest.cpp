/*
 * Drives the shell's navigation controller on a test clock, mainly to check the guard that keeps
 * transitions from overlapping. A push or pop takes the guard and further ones are refused while
 * it is held; it is released shortly after the transition, at once when nothing moved, or by a
 * watchdog when no transition reports back. The other tests cover what depends on the top screen,
 * namely the side menu's drag and the back swipe, then the remembered place of the navigation bar
 * and the custom items shown in it.
 */
#include "app/shell/ShellTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/uifoundation/ZQCBaseViewController.h"

#include "platform/ui/view/PanGestureRecognizer.h"

#include <gtest/gtest.h>

namespace {

using zqtest::ShellTest;

// settle() advances a full second, well beyond the 0.6 s that the first test finds enough for an
// animated push and its release.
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
    // Refused for good, not queued: the same screen has to be pushed again once the guard is open.
    shellNavigation_->pushViewController(second, true);
    EXPECT_EQ(shellNavigation_->topViewController(), first) << "a push during a push is dropped";

    time_.advance(0.4); // the transition is over; the release is 0.15 s later
    EXPECT_FALSE(shellNavigation_->canDoAction());
    // Now 0.6 s have passed. Even a transition that ended only at 0.4 s would have its release at
    // 0.55 s.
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
        // Tried with a screen in the middle of the stack and with the one on top. If a refused
        // push took the guard, no transition would follow to release it.
        shellNavigation_->pushViewController(again, false);
        EXPECT_TRUE(shellNavigation_->canDoAction()) << "a refused push sets no flag";
    }
    // The root and the two screens pushed at the start.
    EXPECT_EQ(shellNavigation_->viewControllers().size(), 3u);
}

TEST_F(NavigationGuardTest, PopThatMovesNothingReleasesAtOnce) {
    EXPECT_EQ(shellNavigation_->popViewController(true), nullptr) << "the root alone is never popped";
    EXPECT_TRUE(shellNavigation_->canDoAction());

    shellNavigation_->pushViewController(ZQCBaseViewController::create(), false);
    settle();
    // The target is not on the stack here, and two steps further on it is already the top screen.
    // Neither call starts a transition, so a guard left held would block navigation until the
    // watchdog ran.
    EXPECT_TRUE(shellNavigation_->popToViewController(ZQCBaseViewController::create(), true).empty());
    EXPECT_TRUE(shellNavigation_->canDoAction());
    EXPECT_TRUE(shellNavigation_->popToViewController(shellNavigation_->topViewController(), true).empty());
    EXPECT_TRUE(shellNavigation_->canDoAction());

    // The first pop that has something to remove: it takes the guard and keeps it until settle().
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
    // Looks 0.1 s before the watchdog is due and, after another 0.2 s, 0.1 s past it. This shows
    // that the watchdog is what releases the guard, and when.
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
    // Checked before any time passes, so closing the menu is part of the push itself and does not
    // wait for the transition.
    EXPECT_FALSE(sideMenu_->isLeftMenuShowing()) << "a push closes the open menu";
    settle();
    EXPECT_EQ(sideMenu_->panGestureRecognizer(), nullptr);
    // Away from the root the recognizer is gone and the setting is off as well; both have to
    // agree.
    EXPECT_FALSE(sideMenu_->settings().panGestureEnabled);

    shellNavigation_->popViewController(false);
    settle();
    EXPECT_NE(sideMenu_->panGestureRecognizer(), nullptr);

    // The mode is set while the stack stands at the root. The push and pop that follow bring the
    // stack back there, so that the drag is decided anew with visitor mode on.
    ZQCAccountSettings::sharedSettings()->setVisitorMode(true);
    shellNavigation_->pushViewController(ZQCBaseViewController::create(), false);
    settle();
    shellNavigation_->popViewController(false);
    settle();
    EXPECT_EQ(sideMenu_->panGestureRecognizer(), nullptr);
    // The account settings are shared, so visitor mode must not stay on for later tests.
    ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
}

TEST_F(NavigationGuardTest, BackSwipeFollowsTheTopScreen) {
    auto fixed = ZQCBaseViewController::create();
    fixed->setSlideBackEnabled(false);
    shellNavigation_->pushViewController(fixed, false);
    settle();
    EXPECT_FALSE(shellNavigation_->interactivePopGestureRecognizer()->isEnabled());
    // The screen that forbids the swipe is still on the stack, below the new one. Just the top
    // screen counts, so the swipe comes back.
    shellNavigation_->pushViewController(ZQCBaseViewController::create(), false);
    settle();
    EXPECT_TRUE(shellNavigation_->interactivePopGestureRecognizer()->isEnabled());
}

} // namespace

#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

namespace {

TEST_F(ShellTest, TheBarsPlaceIsKeptBeforeTheStatusBarChanges) {
    auto bar = shellNavigation_->navigationBar();
    auto frame = bar->frame();
    frame.origin.y = 20;
    bar->setFrame(frame);
    // Hiding the status bar is the moment at which the bar's place is remembered, here 20.
    ui::Application::shared().setStatusBarHidden(true);
    EXPECT_EQ(shellNavigation_->beginY(), 20);
    // While the status bar is hidden its changes keep the remembered place.
    frame.origin.y = 0;
    bar->setFrame(frame);
    ui::Application::shared().setStatusBarHidden(false);
    EXPECT_EQ(shellNavigation_->beginY(), 20);
    // Showing the status bar took no new value, but hiding it again does: the bar has stood at 0
    // since the change above, so beginY() goes from 20 to 0.
    ui::Application::shared().setStatusBarHidden(true);
    EXPECT_EQ(shellNavigation_->beginY(), 0);
    // The status bar belongs to the shared application, so it is left visible as it was.
    ui::Application::shared().setStatusBarHidden(false);
}

TEST_F(ShellTest, ACustomViewBecomesABarItemInItsButton) {
    // The view's own origin of 30, 40 is given up: the button takes only its size and starts at 0,
    // 0, and the view moves to x = 7 inside that button.
    auto view = ui::View::create({30, 40, 60, 30});
    auto item = ZQCNavigationCustomItem::itemWithCustomeView(view, ZQCNavigationItemTypeRight);
    ASSERT_TRUE(item->contentBarItem());
    EXPECT_TRUE(item->isCustomView());
    EXPECT_EQ(item->customView(), view);
    EXPECT_EQ(item->contentBarItem()->frame(), ui::Rect(0, 0, 60, 30));
    EXPECT_EQ(view->superview().get(), item->contentBarItem().get());
    EXPECT_EQ(view->frame(), ui::Rect(7, 0, 60, 30));
    item->setOffset(3);
    // The offset replaces the view's x and is not added to it: 7 becomes 3, not 10.
    EXPECT_EQ(view->frame().x(), 3);
    // A title's button sits from the middle of the bar.
    auto title =
        ZQCNavigationCustomItem::itemWithCustomeView(ui::View::create({0, 0, 100, 30}), ZQCNavigationItemTypeTitle);
    // The left edge is at half the screen width, so the title is not centred by its frame: on a
    // screen 320 wide a title of 100 would run from 160 to 260.
    EXPECT_EQ(title->contentBarItem()->frame(), ui::Rect(static_cast<double>(ZQCScreenWidth() / 2), 7, 100, 30));
    // Installed as the screen's right item.
    auto navigationItem = ui::NavigationItem::create();
    auto installed = ZQCNavigationCustomItem::setItemWithCustomView(*navigationItem, view, ZQCNavigationItemTypeRight);
    ASSERT_TRUE(navigationItem->rightBarButtonItem());
    // The bar item holds the button that wraps the view, not the view itself.
    EXPECT_EQ(navigationItem->rightBarButtonItem()->customView(), installed->contentBarItem());
    // Starting afresh makes a plain button again.
    installed->customItemWithType(ZQCNavigationItemTypeLeft, {44, 44});
    // The same item is used again, so what the custom view left behind must be gone: the flag is
    // cleared and the button has the 44 by 44 size just asked for.
    EXPECT_FALSE(installed->isCustomView());
    EXPECT_EQ(installed->contentBarItem()->frame(), ui::Rect(0, 0, 44, 44));
    installed->setItemContentWithType(ZQCNavigationItemTypeRight);
    EXPECT_EQ(installed->contentBarItem()->contentEdgeInsets().right, 5);
}

TEST_F(ShellTest, ABarTitleWidensToItsTextWithinTheBar) {
    struct Case {
        std::string title;
        bool whole; // the text fits the button
    } cases[] = {
        {"主题", true},
        {"分享到Zequa", true},
        {"选择分享的吧", true},
        {std::string(200, 'W'), false},
    };
    for (const auto& c : cases) {
        // Twelve bytes keep the trace short for the long title. In UTF-8 that is four Chinese
        // characters of three bytes each, so the cut does not split one.
        SCOPED_TRACE(c.title.substr(0, 12));
        auto item = ZQCNavigationCustomItem::itemWithTitle(c.title, ZQCNavigationItemTypeTitle);
        const auto& button = item->contentBarItem();
        // Measured with the button's own title font, since a width in another font would say
        // nothing about whether the text fits.
        const double text = ui::TextEngine::current()->sizeOfText(c.title, button->titleLabel()->font()).width;
        const double width = button->frame().width();
        EXPECT_GE(width, 70);
        // The upper bound leaves 140 for the rest of the bar: on a screen 320 wide a title gets
        // between 70 and 180. The 200 letters stop at that bound and are the one case whose text
        // does not fit.
        EXPECT_LE(width, static_cast<double>(ZQCScreenWidth()) - 140);
        EXPECT_EQ(text <= width, c.whole) << text << " in " << width;
    }
}

} // namespace
