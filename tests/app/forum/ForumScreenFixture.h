#pragma once

#include "app/account/ZQCAccountSettings.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/request/ModelTestSupport.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "mxp/message/MXPMessageManager.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"
#include "support/MainLoopWait.h"

#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace zqtest {

// Real time on the main loop: the sample forum's answers come from the peer.
struct ForumScreenRealTime {
    void advance(double) {
        runUntil([] { return false; }, false, std::chrono::milliseconds(300));
    }
};

// The peer's sample forum (its pictures and voice clips served too) and a
// shown window with a navigation stack, for the forum pages; the bus and the
// account, HUD and alert state are reset on both ends. Fixtures on either
// clock mix it in beside their peer fixture.
class ForumScreens {
protected:
    void showForumScreens(peer::Server& server, const std::string& signSuffix) {
        ZQCIDLTransformFactory::registerCommandTransforms();
        pictures_ = peer::PictureHost::install(server);
        media_ = peer::MediaUploads::install(server, signSuffix);
        forum_ = peer::SampleForum::install(server, signSuffix, *pictures_, *media_);
        // The portrait hosts the service's sync names: the peer's portraits.
        auto& sync = *ZQCSyncSettings::getInstance()->syncData;
        savedPortraitHosts_ = {sync.userSmallPhotoHost, sync.userBigPhotoHost};
        const std::string portraits =
            peer::SampleForum::pictureUrl(server.baseUrl() + peer::PictureHost::kPrefix, "portrait/");
        sync.userSmallPhotoHost = portraits;
        sync.userBigPhotoHost = portraits;
        MXPMessageManager::sharedInstance()->resetForTesting();
        window_ = ui::Window::create();
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
    }

    void closeForumScreens() {
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        MXPMessageManager::sharedInstance()->resetForTesting();
        ZQCAccountSettings::resetForTesting();
        ZQCProgressHUD::resetForTesting();
        ui::AlertViewBase::resetForTesting();
        auto& sync = *ZQCSyncSettings::getInstance()->syncData;
        sync.userSmallPhotoHost = savedPortraitHosts_.first;
        sync.userBigPhotoHost = savedPortraitHosts_.second;
    }

    std::pair<std::optional<std::string>, std::optional<std::string>> savedPortraitHosts_;
    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<peer::MediaUploads> media_;
    std::shared_ptr<peer::SampleForum> forum_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

// The forum screens on real time; a page fixture resets what else its page
// touches in resetPageState().
class ForumScreenFixture : public ForumPeerFixture, protected ForumScreens {
protected:
    void SetUp() override {
        ForumPeerFixture::SetUp();
        showForumScreens(server_, kSignSuffix);
    }

    void TearDown() override {
        closeForumScreens();
        resetPageState();
        ForumPeerFixture::TearDown();
    }

    virtual void resetPageState() {}

    ForumScreenRealTime time_;
};

} // namespace zqtest
