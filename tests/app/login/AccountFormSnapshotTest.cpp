/*
 * Draws the login and registration forms in two states each, plain and after an error, and saves
 * every state as a PNG. The tests fill a form through its own fields, then hand it to a shared
 * helper that puts it in the window, lays it out, renders the screen and takes it out again.
 * Nothing compares the pictures; a test fails only when a picture cannot be made or written.
 */
#include "app/uifoundation/ScreenTestSupport.h"

#include "app/items/ZQCRegisterRespItem.h"
#include "app/login/ZQCLoginView.h"
#include "app/login/ZQCRegisterView.h"

#include "platform/base/FileManager.h"
#include "platform/ui/TextEngineScope.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/text/TextField.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Pictures of the native account forms with real fonts, written beside the
// test programs (build/<preset>/snapshots/login) for people to look at.
class AccountFormSnapshotTest : public zqtest::ScreenTest {
protected:
    AccountFormSnapshotTest() {
        // The link names the running test program; going up two levels leaves its own folder, so
        // build/<preset>/x/program leads to build/<preset>/snapshots/login.
        folder_ = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / "login";
        EXPECT_TRUE(base::FileManager::createDirectory(folder_).ok());
    }

    void shoot(const std::shared_ptr<ui::View>& form, const std::string& name) {
        window_->addSubview(form);
        time_.advance(1);
        window_->layoutIfNeeded();
        auto picture = ui::Renderer::snapshotScreen(1);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(ui::Renderer::writePng(*picture, folder_ / (name + ".png")).ok());
        // Taken out again so that the same form can be shot a second time, with its typed text
        // kept.
        form->removeFromSuperview();
    }

    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
    std::filesystem::path folder_;
};

TEST_F(AccountFormSnapshotTest, LoginForm) {
    auto form = ZQCLoginView::initWithLoginUIMode(ZQCLoginView::kNormalMode);
    form->userNameField()->insertText("摄影爱好者");
    form->passwordField()->insertText("secret");
    shoot(form, "native-login-form");

    // Plain fields, so setting them moves nothing: resetLayout has to follow before the second
    // picture.
    form->needShowVerifyCodeNormal = true;
    form->needShowInputErrorNormal = true;
    form->currentInputErrorNormal = "用户名或密码错误";
    form->resetLayout();
    shoot(form, "native-login-form-code");
}

TEST_F(AccountFormSnapshotTest, RegistrationForm) {
    auto form = ZQCRegisterView::initWithFrame();
    form->txtUserName()->insertText("摄影爱好者");
    form->txtPassword()->insertText("secret1");
    form->txtPhoneNumber()->insertText("13800000000");
    shoot(form, "native-registration-form");

    auto answer = std::make_shared<ZQCRegisterRespItem>();
    answer->errorCode = base::Number(int64_t{36});
    answer->errorMessage = "用户名已被注册";
    answer->suggestNames =
        base::Array::create({base::Value("摄影爱好者_1"), base::Value("摄影爱好者2015"), base::Value("摄影爱好者_zq")});
    // The answer is handed straight to the form's completion method, so no request is sent and the
    // error with its three suggested names appears at once.
    form->onRegRequestFinished(answer);
    shoot(form, "native-registration-form-taken-name");
}

} // namespace
