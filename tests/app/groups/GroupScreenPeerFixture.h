#pragma once

// A group screen's test against the peer: the sample owner signed in and
// online, a shown window with a skinned navigation controller, and the
// request fields the peer read.
#include "../imtransport/IMGroupsPeerFixture.h"

#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/mvc/MXPExtensionJSON.h"

#include "peer/im/ImGroups.h"

#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <memory>
#include <string>
#include <vector>

namespace imtest {

class GroupScreenPeerFixture : public GroupsPeerFixture {
protected:
    void SetUp() override {
        GroupsPeerFixture::SetUp();
        ZQCProgressHUD::resetForTesting();
        zqtest::showSkinnedNavigation(window_, navigation_);
        signIn(std::to_string(peer::ImGroups::kOwnerUid));
        goOnline();
    }
    void TearDown() override {
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        ZQCProgressHUD::resetForTesting();
        GroupsPeerFixture::TearDown();
    }

    // The request dictionaries ("data") the peer read for `cmd`, in order.
    std::vector<std::shared_ptr<base::Dictionary>> sent(uint32_t cmd) const { return imtest::requestsData(*im_, cmd); }
    // A number of the protobuf JSON form, which writes 64-bit ones as texts.
    static std::string numberText(const base::Value& value) {
        return value.isString() ? value.stringOr() : std::to_string(value.int64Value());
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

} // namespace imtest
