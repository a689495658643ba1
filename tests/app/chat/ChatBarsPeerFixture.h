#pragma once

// The chat's bars (the friend bar, the official account's menu) on a
// screen in a window, the account 30001 online at the peer's IM service,
// with the IM store of the test.
#include "app/imtransport/IMGroupsPeerFixture.h"
#include "app/support/IMStoreTestDB.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "peer/im/ImService.h"

#include "mxp/ui/Resolutions.h"

#include "platform/ui/application/ViewController.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zqtest {

class ChatBarsPeerFixture : public imtest::GroupsPeerFixture {
protected:
    void SetUp() override {
        GroupsPeerFixture::SetUp();
        ZQCProgressHUD::resetForTesting();
        signIn("30001");
        goOnline();
        // A pad's screen and no window an earlier test left above this one.
        ui::Screen::resetForTesting();
        Resolutions::resetForTesting();
        ui::WindowList::resetForTesting();
        window_ = ui::Window::create();
        root_ = ui::ViewController::create();
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        root_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        ZQCProgressHUD::resetForTesting();
        GroupsPeerFixture::TearDown();
    }

    // A finger down and up on the view's middle (the peer's traffic keeps
    // these tests on the real clock, so the finger does not rest).
    void tap(const ui::View& view) {
        const auto frame = view.convertRectToView(view.bounds(), nullptr);
        auto touch = touches_.touchDown({frame.midX(), frame.midY()});
        ASSERT_TRUE(touch);
        touches_.touchUp(touch);
    }

    std::vector<peer::ImService::Received> requestsOf(uint32_t cmd) const {
        std::vector<peer::ImService::Received> found;
        for (const auto& request : im_->received())
            if (request.cmd == cmd)
                found.push_back(request);
        return found;
    }
    // The "data" of the last request of `cmd`.
    std::shared_ptr<base::Dictionary> lastData(uint32_t cmd) const {
        const auto sent = requestsOf(cmd);
        if (sent.empty())
            return nullptr;
        auto request = jsonDictionary(sent.back().json);
        return request ? request->lookup("data").dictionary() : nullptr;
    }

    IMStoreTestDB store_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::ViewController> root_;
    ui::TouchInjector touches_;
};

} // namespace zqtest
