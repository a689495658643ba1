#pragma once

#include "app/request/ModelTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBViewController.h"
#include "app/uifoundation/ZQCPBCachedManager.h"
#include "app/support/TestLogin.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "mxp/message/MXPMessageManager.h"

#include "peer/ForumRights.h"
#include "peer/ManagerCommands.h"
#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"
#include "peer/ShellCommands.h"

#include "platform/net/Reachability.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/View.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"
#include "support/MainLoopWait.h"
#include "support/VirtualTime.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zqtest {

// A shown window with a navigation stack on virtual time, against the peer's
// sample forum and its managers' commands; the user is a manager of the
// forum, known to the peer by a session ticket. Touches go through the
// window; answers of the peer are waited for without moving the clock.
class ThreadScreenFixture : public ForumPeerFixture {
protected:
    static constexpr const char* kManagerUid = "70000001";
    static constexpr const char* kManagerTicket = "thread-manager-ticket";
    static constexpr const char* kAccountToken = "thread-anti-forgery-token";

    void SetUp() override {
        ForumPeerFixture::SetUp();
        ui::Screen::resetForTesting();
        resetZQCWindowSizeForTesting();
        ZQCIDLTransformFactory::registerCommandTransforms();
        pictures_ = peer::PictureHost::install(server_);
        media_ = peer::MediaUploads::install(server_, kSignSuffix);
        forum_ = peer::SampleForum::install(server_, kSignSuffix, *pictures_, *media_);
        peer::ManagerCommands::install(server_, kSignSuffix, forum_->rights(),
                                       {{peer::SampleForum::kForumId, peer::SampleForum::banReasons()}});
        MXPMessageManager::sharedInstance()->resetForTesting();
        // A page kept by an earlier test would come back with its order.
        ZQCPBCachedManager::sharedInstance()->resetForTesting();
        login_.emplace(kManagerUid, kManagerTicket);
        ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->saveZqsToLogin(kManagerUid, kAccountToken));
        window_ = ui::Window::create();
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        time_.runUntilIdle();
    }

    void TearDown() override {
        ZQCPBCachedManager::sharedInstance()->resetForTesting();
        navigation_.reset();
        window_.reset();
        login_.reset();
        ui::WindowList::resetForTesting();
        MXPMessageManager::sharedInstance()->resetForTesting();
        ZQCAccountSettings::resetForTesting();
        ZQCProgressHUD::resetForTesting();
        ui::AlertViewBase::resetForTesting();
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        ForumPeerFixture::TearDown();
    }

    // Makes the user a manager of the sample forum, or its assistant.
    void grant(const char* role) {
        forum_->rights()->grant(peer::SampleForum::kForumId, peer::ShellCommands::uidOfTicket(kManagerTicket), role);
    }

    // Changes the simulated network and lets the notifications arrive.
    void setNetwork(net::NetworkStatus status) {
        net::Reachability::setSimulatedStatus(status);
        time_.runUntilIdle();
    }

    // Waits for the peer, the virtual clock moving 10 ms a step so that the
    // queues' work (requests going out, answers parsed) runs on the way.
    bool waitFor(const std::function<bool()>& done) {
        // Each step lets the peer's answers on their way arrive before time
        // moves, so how far time goes depends only on what the screen does.
        const double end = time_.uptime() + 10;
        while (time_.uptime() < end) {
            if (done())
                return true;
            time_.advance(0.01);
        }
        return done();
    }

    // A tap in the middle of the view, where the user sees it.
    void tap(const ui::View& view) {
        const auto bounds = view.bounds();
        const auto point = view.convertPointToView({bounds.midX(), bounds.midY()}, nullptr);
        touches_.tap(window_->convertPointToScreen(point));
        time_.runUntilIdle();
    }

    // Opens a sample thread and shows its first page with the page's bar,
    // header and companions, as the page's life cycle sets them up.
    template <class Screen> void openThreadPage(const std::shared_ptr<Screen>& screen, const std::string& threadId) {
        screen->pbModel()->setThemeID(threadId);
        navigation_->pushViewController(screen, false);
        time_.runUntilIdle();
        if (!screen->pbMoreController()) {
            screen->setupSubviews();
            screen->lazySetupViews();
            screen->layoutNavigationBar();
            screen->setupCompanionControllers();
        }
        screen->pbModel()->gotoFirstPage();
        ASSERT_TRUE(waitFor([&] { return screen->pbModel()->pbListItem() && !screen->pbModel()->isLoadingData(); }));
        screen->setPBThemeView(screen->pbModel());
        screen->setPBStatus(screen->pbViewMode());
        time_.advance(1);
        window_->layoutIfNeeded();
    }

    // Opens the first sample thread (or the one named) by its command, as a
    // forum page does, and waits for its first page: the page, or nothing
    // when none loaded.
    std::shared_ptr<ZQCPBViewController> openFirstThreadByCommand() {
        return openThreadByCommand(std::to_string(forum_->threadIds().front()));
    }
    std::shared_ptr<ZQCPBViewController> openThreadByCommand(const std::string& threadId) {
        ZQCPBViewController::registerTasks(*MXPMessageManager::sharedInstance());
        ZQCPbMessageDataConfig::openThread(navigation_, threadId);
        time_.advance(1);
        auto screen = std::dynamic_pointer_cast<ZQCPBViewController>(navigation_->topViewController());
        if (!screen || !waitFor([&] { return screen->pbModel()->pbListItem() && !screen->pbModel()->isLoadingData(); }))
            return nullptr;
        time_.advance(1);
        return screen;
    }

    VirtualTime time_;
    std::optional<TestLogin> login_;
    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<peer::MediaUploads> media_;
    std::shared_ptr<peer::SampleForum> forum_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    ui::TouchInjector touches_;
};

} // namespace zqtest
