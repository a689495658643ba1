/*
 * Puts one signed-in account online and shows one navigation stack for a test, clearing the shared
 * progress HUD and IM settings before and after. A test pushes a screen onto navigation_, waits
 * with settled(), then checks what the peer read through sentData() and what the user sees through
 * hudText() and topAlert(). The base fixture's SetUp() has to run first and its TearDown() last,
 * because the steps between them use its connection and server.
 */
#pragma once

// The group member screens against the peer's IM service, signed in as the
// sample account, with a window, a navigation stack and the IM store.
#include "app/groups/GroupDetailTestSupport.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/imtransport/IMGroupsPeerFixture.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/support/IMStoreTestDB.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "peer/im/ImService.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "support/MainLoopWait.h"
#include "support/TestValues.h"

#include <memory>
#include <string>
#include <vector>

namespace zqtest {

class GroupMemberScreensFixture : public imtest::GroupsPeerFixture {
protected:
    void SetUp() override {
        GroupsPeerFixture::SetUp();
        ZQCProgressHUD::resetForTesting();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        signIn("30001");
        goOnline();
        auto& sync = ZQCSyncSettings::getInstance()->syncData;
        if (!sync)
            sync = std::make_shared<SyncData>();
        // The sync data is shared by the process and outlives a test, so the host is written each
        // time to follow this test's server address.
        sync->userSmallPhotoHost = server_.baseUrl() + "/portrait/";
        zqtest::showSkinnedNavigation(window_, navigation_);
    }
    void TearDown() override {
        // Open alerts are dismissed without animation while the navigation stack and window still
        // exist, so none is left for the next test.
        for (const auto& alert : ui::AlertViewBase::visible())
            alert->dismissWithClickedButtonIndex(0, false);
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        ZQCProgressHUD::resetForTesting();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        GroupsPeerFixture::TearDown();
    }

    // The "data" of every request of `cmd` the peer read, in order.
    std::vector<std::shared_ptr<base::Dictionary>> sentData(uint32_t cmd) const {
        std::vector<std::shared_ptr<base::Dictionary>> found;
        for (const auto& request : im_->received()) {
            if (request.cmd != cmd)
                continue;
            auto envelope = jsonDictionary(request.json);
            // A request whose JSON gives no envelope still adds a null entry, so the count and
            // order match the requests read; check an entry before using it.
            found.push_back(envelope ? envelope->lookup("data").dictionary() : nullptr);
        }
        return found;
    }
    static std::string hudText() { return ZQCProgressHUD::current().text; }
    static std::shared_ptr<ui::AlertViewBase> topAlert() {
        auto shown = ui::AlertViewBase::visible();
        // The last visible alert is taken as the top one, and null stands for no alert.
        return shown.empty() ? nullptr : shown.back();
    }
    bool settled() const {
        // Both conditions must hold in the same check, since a HUD can still be up after the push
        // has ended.
        return runUntil([&] { return !navigation_->isTransitioning() && !ZQCProgressHUD::isVisible(); });
    }
    // The screen as it is now, laid out, for people to look at.
    void picture(const std::string& name) {
        window_->layoutIfNeeded();
        writeScreenPicture("groups", name);
    }

    // Being a plain member, the store exists before SetUp() and is destroyed after TearDown(), so
    // it covers the whole time online.
    IMStoreTestDB store_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

} // namespace zqtest
