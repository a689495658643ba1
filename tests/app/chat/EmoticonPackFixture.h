/*
 * Runs emoticon pack pages against an in-process peer that serves the packs, with Wi-Fi simulated
 * and a navigation controller in a shown window. SetUp clears the state shared across the process
 * before it builds the window, and TearDown releases the screens before it clears that state
 * again. Tests open a pack through open(), which leaves the page in page_, or push a page of their
 * own on navigation_. Delays are passed by advancing time_.
 */
#pragma once

#include "app/request/ModelTestSupport.h"
#include "app/uifoundation/ScreenTestSupport.h"

#include "app/chat/ZQCEmojiDetailModel.h"
#include "app/chat/ZQCEmojiDetailViewController.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/themes/ZQCEmoticonManager.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "peer/EmoticonCommands.h"
#include "support/VirtualTime.h"

#include "mxp/message/MXPMessageManager.h"

#include "platform/net/Reachability.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <memory>
#include <string>

namespace zqtest {

// The emoticon pack pages against the peer's packs, in a shown window with
// a navigation controller, on virtual time.
class EmoticonPackFixture : public ForumPeerFixture {
protected:
    // The peer comes first, since the pack commands are installed on its server_. The window is
    // made last, after the window list, the screen and the window size have been reset, so it
    // starts from their defaults.
    void SetUp() override {
        ForumPeerFixture::SetUp();
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        ZQCReachabilityService::sharedInstance()->resetForTesting();
        ZQCEmoticonManager::resetForTesting();
        ZQCProgressHUD::resetForTesting();
        peer::EmoticonCommands::install(server_, kSignSuffix);
        ui::WindowList::resetForTesting();
        ui::Screen::resetForTesting();
        resetZQCWindowSizeForTesting();
        zqtest::showSkinnedNavigation(window_, navigation_);
    }

    // Page, controller and window go before the resets, so no screen held here is still alive when
    // the managers it uses are cleared. The peer goes last.
    void TearDown() override {
        page_.reset();
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        resetZQCWindowSizeForTesting();
        ZQCEmoticonManager::resetForTesting();
        ZQCProgressHUD::resetForTesting();
        MXPMessageManager::sharedInstance()->resetForTesting();
        net::Reachability::resetForTesting();
        ZQCReachabilityService::sharedInstance()->resetForTesting();
        ForumPeerFixture::TearDown();
    }

    // Opens a pack's page and waits for its detail (or its failure).
    void open(const std::string& pid) {
        page_ = ZQCEmojiDetailViewController::pushEmojiDetailViewController(navigation_, pid);
        ASSERT_TRUE(runUntil([&] { return page_->isViewLoaded() && !navigation_->isTransitioning(); }));
        // Loading ends on failure too, so a test that needs the pack's content has to check for
        // it. Draining the loop and laying out then makes frames and cells ready to be read or
        // touched.
        ASSERT_TRUE(runUntil([&] { return !page_->detailModel()->isLoading(); }));
        base::RunLoop::main().runUntilIdle();
        window_->layoutIfNeeded();
    }

    // The title a screen shows in its navigation bar.
    static std::string titleOf(ui::ViewController& screen) {
        // The title is read from a button used as title view; any other title view, or a button
        // without a title, gives an empty string.
        auto button = std::dynamic_pointer_cast<ui::Button>(screen.navigationItem()->titleView());
        return button ? button->titleForState(ui::ControlState::Normal).value_or("") : std::string();
    }

    // Declared before the window, controller and page, so it outlives them when the fixture is
    // destroyed.
    VirtualTime time_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<ZQCEmojiDetailViewController> page_;
    ui::TouchInjector touches_;
};

} // namespace zqtest
