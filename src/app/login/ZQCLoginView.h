#pragma once

#include "app/login/ZQCLoginInfoEntity.h"
#include "app/login/ZQCVerifyCodeImageLoader.h"

#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/TextFieldDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class Image;
class ImageView;
class Label;
class TextField;
} // namespace ui

class ZQCLoadingButton;

// The owner of the native login form: it sends the login the form packs.
// The operation is optional; the form asks first whether it is answered.
class ZQCLoginButtonDelegate {
public:
    virtual ~ZQCLoginButtonDelegate() = default;
    virtual bool answersLoginButtonEvent() const { return false; }
    virtual void onloginButtonEvent(const ZQCLoginInfoEntity& /*info*/) {}
};

// The native login form: tabs for a user-name and a phone login, the
// account and password rows, a verification-code row with its picture and
// "换一换", an error line and the login button. Each tab keeps its own
// inputs, code and error state. The form sends nothing: a login press hands
// the owner a ZQCLoginInfoEntity (the password as Base64 of its UTF-8
// bytes, as the service takes it) and the form stays busy until the owner
// calls onLoginRequestFinished(). Main thread only.
class ZQCLoginView final : public ui::ScrollView, public ui::TextFieldDelegate {
public:
    static constexpr int32_t kNormalMode = 0;
    static constexpr int32_t kPhoneMode = 1;
    static constexpr const char* kLoginTitle = "登录";
    static constexpr const char* kLoggingInTitle = "登录中...";
    static constexpr const char* kNetworkError = "你的网络有些问题，请重新再试试!";

    static std::shared_ptr<ZQCLoginView> initWithLoginUIMode(int32_t mode);
    ~ZQCLoginView() override;

    // Held weakly.
    std::shared_ptr<ZQCLoginButtonDelegate> loginButtonDelegate() const { return loginButtonDelegate_.lock(); }
    void setLoginButtonDelegate(std::weak_ptr<ZQCLoginButtonDelegate> delegate) {
        loginButtonDelegate_ = std::move(delegate);
    }

    // The owner's per-tab state (Normal: tab 0, Phone: tab 1).
    bool needShowVerifyCodeNormal = false;
    bool needShowVerifyCodePhone = false;
    bool needShowInputErrorNormal = false;
    bool needShowInputErrorPhone = false;
    std::string currentInputErrorNormal;
    std::string currentInputErrorPhone;
    std::optional<std::string> verifyCodeUrlNormal;
    std::optional<std::string> verifyCodeUrlPhone;
    std::optional<std::string> verifyCodeMD5Normal;
    std::optional<std::string> verifyCodeMD5Phone;
    std::shared_ptr<const ui::Image> verifyCodeImageNormal;
    std::shared_ptr<const ui::Image> verifyCodeImagePhone;
    std::optional<std::string> inputUserNameNormal;
    std::optional<std::string> inputUserNamePhone;
    std::optional<std::string> inputPasswordNormal;
    std::optional<std::string> inputPasswordPhone;
    std::optional<std::string> inputVerifyCodeNormal;
    std::optional<std::string> inputVerifyCodePhone;
    std::optional<std::string> lastInputUserNameNormal;
    std::optional<std::string> lastInputUserNamePhone;

    int32_t currentUIMode() const { return currentUIMode_; }
    bool isLogining() const { return isLogining_; }
    // The account and the Base64 password of the last press handed over.
    const std::optional<std::string>& userName() const { return userName_; }
    const std::optional<std::string>& passWord() const { return passWord_; }

    void switchLoginUIMode(int32_t mode);
    void resetLayout();
    void clearErrorInfo();
    void setInitialErrorMessage(const std::string& text);
    void onLoginRequestFinished();
    void onViewWillDisappear();
    bool checkNetReachablityAndThrowError();
    void changeVerifyCode();
    void focusOnVCodeTextField();
    void onFillUserNameViewBackButtonEvent();
    void showVerifyCode_TextField(bool show);
    void showVerifyCode_Label(bool show);
    void showVerifyCode_Buttons(bool show);
    void showVerifyCode_ImageView(bool show);
    void setLoginBtnEnabled(bool enabled);
    void setBufferGifAnimate(bool animate);

    // The button actions.
    void onLoginButtonPressed();
    void onNormalTabPressed();
    void onPhoneTabPressed();

    // The parts, for the owner's layout and for tests.
    const std::shared_ptr<ui::TextField>& userNameField() const { return userNameField_; }
    const std::shared_ptr<ui::TextField>& passwordField() const { return passwordField_; }
    const std::shared_ptr<ui::TextField>& verifyCodeField() const { return verifyCodeField_; }
    const std::shared_ptr<ZQCLoadingButton>& loginButton() const { return loginButton_; }
    const std::shared_ptr<ui::Button>& normalTabButton() const { return normalTabButton_; }
    const std::shared_ptr<ui::Button>& phoneTabButton() const { return phoneTabButton_; }
    const std::shared_ptr<ui::Button>& changeCodeButton() const { return changeCodeButton_; }
    const std::shared_ptr<ui::ImageView>& verifyCodeImageView() const { return verifyCodeImageView_; }
    const std::shared_ptr<ui::ImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<ui::ImageView>& errorIconView() const { return errorIconView_; }
    const std::shared_ptr<ui::Label>& errorLabel() const { return errorLabel_; }
    const std::shared_ptr<ui::Label>& userNameLabel() const { return userNameLabel_; }
    const std::shared_ptr<ui::Label>& verifyCodeLabel() const { return verifyCodeLabel_; }
    // Whether a code picture is still on its way.
    bool isLoadingVerifyCode() const { return codeLoader_.isLoading(); }

    // ui::TextFieldDelegate
    bool shouldBeginEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, base::Utf16Range range, const std::string& replacement) override;
    bool shouldClear(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;

private:
    explicit ZQCLoginView(const ui::Rect& frame) : ui::ScrollView(frame) {}

    void build(int32_t mode);
    void createBackground();
    void createLabels();
    void createButtons();
    void createFields();
    void createErrorLine();
    void createVerifyCodeView();

    // V: this tab shows the code row. E: this tab shows its error.
    bool showsVerifyCode() const;
    bool showsInputError() const;
    bool& needShowVerifyCode();
    bool& needShowInputError();
    std::string& currentInputError();
    std::optional<std::string>& verifyCodeUrl();
    std::optional<std::string>& verifyCodeMD5();
    std::shared_ptr<const ui::Image>& verifyCodeImage();
    std::optional<std::string>& lastInputUserName();

    void resetBackground();
    void resetButtons();
    void resetLabels();
    void resetFields();
    void resetErrorLine();
    void requestVerifyCodeImage();
    void setVerifyCodeImage();
    void switchTab(int32_t mode);
    void updateLoginButtonEnabled(const std::string& userName, const std::string& password, const std::string& code);

    int32_t currentUIMode_ = kNormalMode;
    bool isLogining_ = false;
    std::optional<std::string> userName_;
    std::optional<std::string> passWord_;
    std::weak_ptr<ZQCLoginButtonDelegate> loginButtonDelegate_;

    std::shared_ptr<ui::ImageView> backgroundImageView_;
    std::shared_ptr<ui::Label> userNameLabel_;
    std::shared_ptr<ui::Label> passwordLabel_;
    std::shared_ptr<ui::Label> verifyCodeLabel_;
    std::shared_ptr<ui::TextField> userNameField_;
    std::shared_ptr<ui::TextField> passwordField_;
    std::shared_ptr<ui::TextField> verifyCodeField_;
    std::shared_ptr<ZQCLoadingButton> loginButton_;
    std::shared_ptr<ui::Button> normalTabButton_;
    std::shared_ptr<ui::Button> phoneTabButton_;
    std::shared_ptr<ui::Button> changeCodeButton_;
    std::shared_ptr<ui::ImageView> verifyCodeImageView_;
    std::shared_ptr<ui::ImageView> errorIconView_;
    std::shared_ptr<ui::Label> errorLabel_;
    ZQCVerifyCodeImageLoader codeLoader_;
};
