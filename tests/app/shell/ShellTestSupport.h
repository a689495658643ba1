#pragma once

#include "app/shell/ZQCNavigationController.h"
#include "app/shell/ZQCSideMenuManager.h"
#include "app/shell/ZQCSideMenuViewController.h"
#include "app/shell/ZQCTabBarController.h"
#include "app/support/IntroMarker.h"
#include "app/support/TestLogin.h"
#include "app/uifoundation/ScreenTestSupport.h"

#include "app/services/ZQCNewMessageManager.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/view/TouchInjector.h"

#include <memory>

namespace zqtest {

// The application's controller tree (side menu around the navigation around
// the tab bar) at the root of a shown window, on virtual time, with fresh
// counters and statistics. Unless a test asks for the first start, it is a
// later start with a stored login or of a visitor, so that neither the intro
// pages nor the forced login page cover the tab bar.
class ShellTest : public ScreenTest {
protected:
    enum class Start { kStoredLogin, kVisitor, kFirst };
    static constexpr const char* kStoredUid = "90001";

    ShellTest() : ShellTest(Start::kStoredLogin) {}
    explicit ShellTest(Start start) {
        setIntroShown(start != Start::kFirst);
        if (start == Start::kStoredLogin)
            storedLogin_ = std::make_unique<TestLogin>(kStoredUid);
        ZQCAccountSettings::sharedSettings()->setVisitorMode(start == Start::kVisitor);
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
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
        storedLogin_.reset();
        setIntroShown(true);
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
    std::unique_ptr<TestLogin> storedLogin_;
};

// The tree of a later start whose user browses as a visitor.
class ShellVisitorTest : public ShellTest {
protected:
    ShellVisitorTest() : ShellTest(Start::kVisitor) {}
};

} // namespace zqtest
