/*
 * Renders the login, registration, forced login, social confirmation and intro pages to PNG files.
 * A test brings a page up, either in a stack presented over the window's navigation or directly on
 * that navigation, lets virtual time finish the transition, and then captures the whole screen.
 * The pictures are not compared with anything, so the casts on the top controller are what prove
 * that the expected page was showing.
 */
#include "app/login/LoginPageTestSupport.h"

#include "app/login/ZQCIntroViewController.h"
#include "app/login/ZQCForceLoginViewController.h"
#include "app/login/ZQCPAQILoginViewController.h"
#include "app/login/ZQCPAQIRegisterViewController.h"
#include "app/login/ZQCThirdLoginConfirmViewController.h"
#include "app/shell/ZQCNavigationController.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/FileManager.h"
#include "platform/ui/TextEngineScope.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/PangoTextEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Pictures of the login pages with real fonts, written beside the test
// programs (build/<preset>/snapshots/login) for people to look at.
class LoginSnapshotTest : public zqtest::LoginPageTest {
protected:
    LoginSnapshotTest() {
        folder_ = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / "login";
        EXPECT_TRUE(base::FileManager::createDirectory(folder_).ok());
    }

    // Captures whatever the screen shows, so the page must already be up. The extra second of
    // virtual time lets running transitions end before layout and drawing.
    void shoot(const std::string& name) {
        time_.advance(1);
        window_->layoutIfNeeded();
        auto picture = ui::Renderer::snapshotScreen(1);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(ui::Renderer::writePng(*picture, folder_ / (name + ".png")).ok());
    }

    void presentInStack(const std::shared_ptr<ui::ViewController>& page) {
        // Kept in the inherited stack_, which the base fixture's destructor dismisses and
        // releases.
        stack_ = ZQCNavigationController::create(page);
        navigation_->presentViewController(stack_, false);
        time_.runUntilIdle();
    }

    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
    std::filesystem::path folder_;
};

TEST_F(LoginSnapshotTest, LoginAndRegistrationPages) {
    presentInStack(ZQCPAQILoginViewController::create());
    shoot("login-page");
    // Registration is opened from the login page itself, so it lands on the same stack and becomes
    // its top controller.
    std::dynamic_pointer_cast<ZQCPAQILoginViewController>(stack_->topViewController())->goToRegister();
    time_.runUntilIdle();
    shoot("registration-page");
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCPAQIRegisterViewController>(stack_->topViewController()));
}

TEST_F(LoginSnapshotTest, ForcedLoginPage) {
    presentInStack(ui::ViewController::create());
    ZQCForceLoginViewController::showForceLoginWithNavigationController(stack_, false);
    time_.runUntilIdle();
    shoot("forced-login-page");
}

TEST_F(LoginSnapshotTest, SocialLoginConfirmation) {
    PAQILoginModel login;
    login.uid = "3001";
    login.displayname = "小明同学";
    login.oauthType = "15";
    presentInStack(ZQCThirdLoginConfirmViewController::create(login));
    shoot("social-login-confirmation");
}

TEST_F(LoginSnapshotTest, IntroPages) {
    // Removed before the intro is asked for, so that a mark left by an earlier run cannot affect
    // whether it appears.
    MXPConfig(ZQCIntroViewController::kConfigNamespace).removeObjectForKey(ZQCIntroViewController::kFirstIntroKey);
    ZQCIntroViewController::showIntroNavigationController(
        navigation_, [] {}, false);
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<ZQCIntroViewController>(navigation_->topViewController()));
    shoot("intro-page-1");
}

TEST_F(LoginSnapshotTest, IntroPagesEndInTheForcedLoginPage) {
    MXPConfig(ZQCIntroViewController::kConfigNamespace).removeObjectForKey(ZQCIntroViewController::kFirstIntroKey);
    ZQCIntroViewController::showIntroLoginNavigationController(navigation_, false);
    settle();
    auto intro = std::dynamic_pointer_cast<ZQCIntroViewController>(navigation_->topViewController());
    ASSERT_TRUE(intro);
    auto& scroll = *intro->scrollView();
    // Jumps to the start of the last page: with four pages 320 wide the offset would be 3 * 320 =
    // 960.
    scroll.setContentOffset({(ZQCIntroViewController::kPageCount - 1) * scroll.bounds().size.width, 0});
    // No finger drags the view here, so the test makes the scroll callbacks itself, in the order a
    // real swipe gives them: movement first, the end of deceleration later.
    intro->didScroll(scroll);
    shoot("intro-page-4");
    intro->didEndDecelerating(scroll);
    // Steps just past the delay that follows the last page; the hundredth of a second keeps the
    // timer from sitting exactly on the boundary.
    time_.advance(ZQCIntroViewController::kEndDelay + 0.01);
    shoot("intro-login-page");
}

} // namespace
