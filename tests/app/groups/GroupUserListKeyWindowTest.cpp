// The member list keeps the key window from the status-bar overlay's window
// for as long as the screen lives.
#include "app/groups/ZQCGroupUserListViewController.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/widgets/ZQCStatusBarOverlay.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationDelegate.h"
#include "platform/ui/view/Window.h"

#include <gtest/gtest.h>

namespace {

// The application's delegate, owning the main window.
class MainWindowOwner : public ui::ApplicationDelegate {
public:
    explicit MainWindowOwner(std::shared_ptr<ui::Window> window) : window_(std::move(window)) {}
    std::shared_ptr<ui::Window> window() const override { return window_; }

private:
    std::shared_ptr<ui::Window> window_;
};

class GroupUserListKeyWindowTest : public zqtest::ScreenTest {
protected:
    GroupUserListKeyWindowTest() {
        ZQCStatusBarOverlay::sharedInstance().resetForTesting();
        ui::Application::shared().resetForTesting();
        EXPECT_TRUE(ui::Application::shared().launch(std::make_shared<MainWindowOwner>(window_)));
        time_.runUntilIdle();
        overlayWindow_ = ZQCStatusBarOverlay::sharedInstance().window();
    }
    ~GroupUserListKeyWindowTest() override {
        overlayWindow_.reset();
        ZQCStatusBarOverlay::sharedInstance().resetForTesting();
        ui::Application::shared().resetForTesting();
    }

    std::shared_ptr<ui::Window> overlayWindow_;
};

TEST_F(GroupUserListKeyWindowTest, TheOverlayWindowGivesTheKeyBackWhileTheScreenLives) {
    auto screen = ZQCGroupUserListViewController::initWithGroup("810001", true);
    ASSERT_TRUE(window_->isKeyWindow());

    overlayWindow_->makeKeyWindow();
    EXPECT_TRUE(window_->isKeyWindow());
    EXPECT_FALSE(window_->isHidden());

    // Any other window keeps the key it took.
    auto other = ui::Window::create();
    other->makeKeyAndVisible();
    EXPECT_TRUE(other->isKeyWindow());

    // Gone with the screen: the overlay's window keeps the key, and the post
    // reaches nobody.
    window_->makeKeyWindow();
    screen.reset();
    overlayWindow_->makeKeyWindow();
    EXPECT_TRUE(overlayWindow_->isKeyWindow());
}

} // namespace
