#pragma once

#include "app/request/ModelTestSupport.h"

#include "app/support/TestLogin.h"
#include "app/telemetry/ZQCSendLogService.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBViewController.h"
#include "app/uifoundation/ZQCPBCachedManager.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"
#include "app/wire/ZQCIDLTransformFactory.h"

#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"

#include "support/VirtualTime.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/Window.h"

#include <memory>
#include <optional>
#include <string>

namespace threadtest {

// A thread page on screen (a window, its navigation stack) reading the
// sample forum of the in-process peer.
class ThreadPageOverPeer : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        ZQCIDLTransformFactory::registerCommandTransforms();
        ZQCProgressHUD::resetForTesting();
        ZQCSendLogService::sharedInstance()->resetForTesting();
        pictures_ = peer::PictureHost::install(server_);
        media_ = peer::MediaUploads::install(server_, kSignSuffix);
        forum_ = peer::SampleForum::install(server_, kSignSuffix, *pictures_, *media_);
        window_ = ui::Window::create({0, 0, 768, 1024});
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        freshScreen();
    }

    // A new thread page on top of the stack in place of the last one.
    void freshScreen() {
        ZQCSendLogService::sharedInstance()->resetForTesting();
        navigation_->popToRootViewController(false);
        screen_ = ZQCPBViewController::create();
        // As the forum page opens threads: no forum strip over the floors.
        screen_->setIsFrsGoin(true);
        navigation_->pushViewController(screen_, false);
        auto& list = table();
        if (!list.superview()) {
            list.setFrame(screen_->view()->bounds());
            screen_->view()->addSubview(screen_->pbTableView());
        }
    }

    void TearDown() override {
        // A loaded page keeps itself for the next open of its thread.
        ZQCPBCachedManager::sharedInstance()->resetForTesting();
        screen_.reset();
        navigation_.reset();
        window_.reset();
        ZQCSendLogService::sharedInstance()->resetForTesting();
        ZQCProgressHUD::resetForTesting();
        zqtest::ForumPeerFixture::TearDown();
    }

    // Opens a thread of the sample forum (the first one without a number)
    // and waits until its first page is on screen.
    // With a stored post, the page around that floor.
    void open(std::optional<int64_t> thread = std::nullopt, int64_t viewMode = 1,
              std::optional<std::string> storedPost = std::nullopt) {
        const auto id = thread.value_or(forum_->threadIds().front());
        auto& model = *screen_->pbModel();
        screen_->setPbViewMode(viewMode);
        model.setPbViewMode(viewMode);
        model.setThemeID(std::to_string(id));
        model.setStorePostID(std::move(storedPost));
        model.gotoFirstPage();
        ASSERT_TRUE(waitFor([&] { return !model.isLoadingData() && (model.pbListItem() || model.error()); }));
        table().layoutIfNeeded();
    }

    // Moves time 10 ms a step, each step letting the peer's answers on their
    // way arrive first, until `done` or 10 s of virtual time have passed.
    bool waitFor(const std::function<bool()>& done) {
        const double end = time_.uptime() + 10;
        while (!done() && time_.uptime() < end)
            time_.advance(0.01);
        return done();
    }

    ZQCPullingRefreshTableView& table() { return *screen_->pbTableView(); }
    long floorRows() { return table().numberOfRows(ZQCPBViewController::kFloorSection); }
    size_t entries() const { return static_cast<size_t>(screen_->pbModel()->pbDatacount()); }

    // A finger drags the list upward by `distance` points and lifts.
    void dragUp(double distance) {
        const ui::Point start{384, 900};
        touches_.drag(start, {start.x, start.y - distance}, 10, 0.5);
        // Deceleration and the table's own delayed steps.
        time_.advance(1);
    }

    zqtest::VirtualTime time_;
    zqtest::TestLogin login_{"300"};
    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<peer::MediaUploads> media_;
    std::shared_ptr<peer::SampleForum> forum_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<ZQCPBViewController> screen_;
    ui::TouchInjector touches_;
};

} // namespace threadtest
