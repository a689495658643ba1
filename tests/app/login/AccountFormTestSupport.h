#pragma once

#include "app/models/UserModelFixture.h"

#include "app/login/ZQCAccountModel.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/services/ZQCApnsPushManager.h"

#include "peer/AccountCommands.h"
#include "peer/ShellCommands.h"

#include "platform/net/Reachability.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/text/TextField.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace zqtest {

// The account forms against the peer's account calls, with a code picture
// the peer serves at kCodePicturePath (held back while `holdPicture` is
// set, so a test can watch the form while the picture is on its way).
class AccountFormTest : public UserModelFixture {
protected:
    static constexpr const char* kCodePicturePath = "/vcode/picture.png";

    void SetUp() override {
        UserModelFixture::SetUp();
        peer::ShellCommands::install(server_, kSignSuffix);
        accounts_ = peer::AccountCommands::install(server_, kSignSuffix);
        auto bitmap = ui::Bitmap::create(70, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 70; ++x)
                bitmap->setArgb(x, y, 0xff336699);
        auto png = ui::ImageEncoder::png(*bitmap);
        ASSERT_TRUE(png.ok());
        const std::string bytes(png.value().begin(), png.value().end());
        auto gate = gate_;
        server_.route(kCodePicturePath, [bytes, gate](const peer::Request&) {
            std::unique_lock lock(gate->mutex);
            gate->changed.wait(lock, [&] { return !gate->hold; });
            return peer::Response::binary(bytes, "image/png");
        });
    }
    void TearDown() override {
        holdPicture(false);
        setNetwork(net::NetworkStatus::ReachableViaWiFi);
        net::Reachability::resetForTesting();
        ZQCApnsPushManager::sharedZQCApnsPushManager()->resetForTesting();
        UserModelFixture::TearDown();
    }

    // The forms keep timers of their own (the caret, the spinner): the
    // virtual clock stays put, so a request's time-out cannot run ahead of
    // the peer's answer.
    static bool runUntil(const std::function<bool()>& done) { return zqtest::runUntil(done, /*holdTime=*/true); }

    std::string codePictureUrl() const { return server_.baseUrl() + kCodePicturePath; }
    void holdPicture(bool hold) {
        {
            std::lock_guard lock(gate_->mutex);
            gate_->hold = hold;
        }
        gate_->changed.notify_all();
    }
    static void setNetwork(net::NetworkStatus status) {
        net::Reachability::setSimulatedStatus(status);
        ZQCReachabilityService::sharedInstance()->resetForTesting();
    }
    // Typed as a person types: every character offered to the delegate.
    static void type(ui::TextField& field, const std::string& text) { field.insertText(text); }
    static void erase(ui::TextField& field) {
        while (field.hasText() && field.deleteBackward()) {
        }
    }
    static bool isCodePicture(const std::shared_ptr<const ui::Image>& image) {
        return image && image->size().width == 70 && image->bitmap().argb(1, 1) == 0xff336699;
    }

    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool hold = false;
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
    std::shared_ptr<peer::AccountCommands> accounts_;
};

} // namespace zqtest
