#pragma once

#include "app/shell/ZQCNavigationController.h"
#include "app/shell/ZQCSideMenuManager.h"
#include "app/shell/ZQCSideMenuViewController.h"
#include "app/shell/ZQCTabBarController.h"
#include "app/uifoundation/ScreenTestSupport.h"

#include "app/services/ZQCNewMessageManager.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/view/TouchInjector.h"

#include <memory>

namespace zqtest {

// The application's controller tree (side menu around the navigation around
// the tab bar) at the root of a shown window, on virtual time, with fresh
// counters and statistics.
class ShellTest : public ScreenTest {
protected:
    ShellTest() {
        resetShellShared();
        sideMenu_ = ZQCSideMenuManager::createApplicationTree();
        navigation_.reset();
        window_->setRootViewController(sideMenu_);
        time_.runUntilIdle();
        shellNavigation_ = sideMenu_->navigationController();
        tabBar_ = sideMenu_->tabBarController();
    }
    ~ShellTest() override {
        // Transitions still running hold the screens; let them and the
        // guard's timers end so that nothing of the tree outlives the test.
        time_.advance(ZQCNavigationController::kWatchdogDelay + 1);
        tabBar_.reset();
        shellNavigation_.reset();
        sideMenu_.reset();
        window_.reset();
        time_.runUntilIdle();
        resetShellShared();
    }

    static void resetShellShared() {
        // The tab bar's notices show alerts; none stays for the next test.
        ui::AlertViewBase::resetForTesting();
        ZQCNewMessageManager::resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    }

    // The content container's x on screen.
    double contentX() const { return sideMenu_->contentViewContainer()->frame().origin.x; }

    std::shared_ptr<ZQCSideMenuManager> sideMenu_;
    std::shared_ptr<ZQCNavigationController> shellNavigation_;
    std::shared_ptr<ZQCTabBarController> tabBar_;
    ui::TouchInjector touches_;
};

} // namespace zqtest
