#pragma once

#include "app/imtransport/ZQCIMManager.h"
#include "app/services/ZQCUILog.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/message/MXPMessageManager.h"
#include "support/VirtualTime.h"
#include "app/support/AppTestHome.h"

#include "platform/base/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

#include <memory>

namespace zqtest {

// A shown key window whose root is a navigation controller with the skin's
// bar, as the program's start-up dresses it.
inline void showSkinnedNavigation(std::shared_ptr<ui::Window>& window,
                                  std::shared_ptr<ui::NavigationController>& navigation) {
    window = ui::Window::create();
    navigation = ui::NavigationController::create(ui::ViewController::create());
    ZQCNavigationBarSkin::applyTo(*navigation->navigationBar());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
}

// Screens on virtual time: a fresh app home, bus and screen trail, a shown
// key window holding a navigation controller, the network on Wi-Fi.
class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() {
        base::RunLoop::setMainThread();
        resetShared();
        window_ = ui::Window::create();
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        time_.runUntilIdle();
    }
    ~ScreenTest() override {
        navigation_.reset();
        window_.reset();
        resetShared();
    }

    static void resetShared() {
        ui::WindowList::resetForTesting();
        ui::Screen::resetForTesting();
        resetZQCWindowSizeForTesting();
        MXPMessageManager::sharedInstance()->resetForTesting();
        ZQCUILog::sharedInstance().resetForTesting();
        ZQCIMManager::sharedInstance()->resetForTesting();
        ZQCProgressHUD::resetForTesting();
        // An alert a screen raised and the test left open.
        ui::AlertViewBase::resetForTesting();
    }

    // Changes the simulated network and lets the notifications arrive.
    void setNetwork(net::NetworkStatus status) {
        net::Reachability::setSimulatedStatus(status);
        time_.runUntilIdle();
    }

    // Pushes the screen without animation and lets it appear.
    void push(const std::shared_ptr<ui::ViewController>& screen) {
        navigation_->pushViewController(screen, false);
        time_.runUntilIdle();
    }

    AppTestHome home_;
    VirtualTime time_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

} // namespace zqtest
