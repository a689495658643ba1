#pragma once

#include "app/login/ZQCRegInfoEntity.h"
#include "app/login/ZQCSuggestUNameListView.h"
#include "app/login/ZQCVerifyCodeImageLoader.h"

#include "platform/base/Value.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/TextInputTraits.h"
#include "platform/ui/text/TextFieldDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class Image;
class ImageView;
class Label;
class TextField;
} // namespace ui

class ZQCLoadingButton;
class ZQCRegisterRespItem;

// The host of the native registration form: it sends the registration and
// opens the terms. Both operations are optional; the form asks first.
class ZQCRegisterViewDelegate {
public:
    enum class Event { kRegister, kProtocol };
    virtual ~ZQCRegisterViewDelegate() = default;
    virtual bool answersRegisterViewEvent(Event /*event*/) const { return false; }
    // The entity lives only for the call.
    virtual void onRegButtonEvent(const ZQCRegInfoEntity& /*info*/) {}
    virtual void onRegProtocolButtonEvent() {}
};

// The older native registration form: user name, password with a show/hide
// switch, phone number and, when the host turns it on, a verification-code
// row with its picture and "换一换"; then the register button and the terms
// line. It checks the name and the password itself, hands the host a
// ZQCRegInfoEntity (the password as Base64 of its UTF-8 bytes) and shows the
// answer: the error line, the row in error, the code picture and, for a
// taken name, the names the server suggests. It sends nothing itself. Main
// thread only.
class ZQCRegisterView final : public ui::ScrollView,
                              public ui::TextFieldDelegate,
                              public ZQCSuggestUNameListViewDelegate {
public:
    // Error codes the form sets or reads: they choose the row in error.
    static constexpr int64_t kCodeMissingVerifyCode = 26;
    static constexpr int64_t kCodeBadUserName = 27;
    static constexpr int64_t kCodeBadPhone = 28;
    static constexpr int64_t kCodeBadPassword = 29;
    static constexpr int64_t kCodeNameTaken = 36;
    static constexpr const char* kBadUserNameText = "你的用户名不符合要求，请重新输入";
    static constexpr const char* kBadPasswordText = "你的密码不符合要求，请重新输入";
    static constexpr const char* kBadVerifyCodeText = "你的验证码不符合要求，请重新输入";
    static constexpr const char* kNetworkText = "你的网络有些问题，请重新再试试!";
    static constexpr const char* kRegisterTitle = "注册";
    static constexpr const char* kRegisteringTitle = "注册...";

    // The frame is the screen's, whatever is passed.
    static std::shared_ptr<ZQCRegisterView> initWithFrame(const ui::Rect& frame = {});
    ~ZQCRegisterView() override;

    // Chinese characters count two, letters, digits and "_" one; anything
    // else is refused; 7 to 14 in all.
    static bool isValidUserName(const std::optional<std::string>& name);

    // Held weakly.
    std::shared_ptr<ZQCRegisterViewDelegate> btnDelagete() const { return btnDelagete_.lock(); }
    void setBtnDelagete(std::weak_ptr<ZQCRegisterViewDelegate> delegate) { btnDelagete_ = std::move(delegate); }

    void onRegRequestFinished(const std::shared_ptr<ZQCRegisterRespItem>& item);
    bool isShowVerifyCode() const { return isShowVerifyCode_; }
    void setIsShowVerifyCode(bool show) { isShowVerifyCode_ = show; }
    void showVcodeView(bool show);
    void showErrorInfo(bool show);
    // Nothing removes the list.
    void showSuggestNameList(const std::shared_ptr<base::Array>& names);
    void getVerifyCodeImage();
    void resetLayout();
    void onSendingRegRequest();
    void onRegRequestCompleted();

    // The button actions.
    void onRegisterButtonEvent();
    void onShowPasswordBtnEvent();
    void onChangeVerifyCodeButtonPressed();
    void onProtocolButtonPressed();

    bool isShowPassword() const { return isShowPassword_; }
    bool isShowSuggestNameView() const { return isShowSuggestNameView_; }
    int64_t currentErrorCode() const { return currentErrorCode_; }
    const std::optional<std::string>& verifyCodeImageUrl() const { return verifyCodeImageUrl_; }
    const std::optional<std::string>& verifyMD5String() const { return verifyMD5String_; }
    // Whether a code picture is still on its way.
    bool isLoadingVerifyCode() const { return codeLoader_.isLoading(); }

    const std::shared_ptr<ui::TextField>& txtUserName() const { return txtUserName_; }
    const std::shared_ptr<ui::TextField>& txtPassword() const { return txtPassword_; }
    const std::shared_ptr<ui::TextField>& txtPhoneNumber() const { return txtPhoneNumber_; }
    const std::shared_ptr<ui::TextField>& txtVerifyCode() const { return txtVerifyCode_; }
    const std::shared_ptr<ui::Label>& labelErrorInfo() const { return labelErrorInfo_; }
    const std::shared_ptr<ui::ImageView>& errorIconView() const { return errorIconView_; }
    const std::shared_ptr<ui::ImageView>& bgImageView() const { return bgImageView_; }
    const std::shared_ptr<ui::ImageView>& verifyCodeView() const { return verifyCodeView_; }
    const std::shared_ptr<ui::Button>& btnShowPassword() const { return btnShowPassword_; }
    const std::shared_ptr<ui::Button>& btnChangeVerifyCode() const { return btnChangeVerifyCode_; }
    const std::shared_ptr<ZQCLoadingButton>& btnRegister() const { return btnRegister_; }
    const std::shared_ptr<ui::Label>& labelProtocol() const { return labelProtocol_; }
    const std::shared_ptr<ui::Button>& btnProtocol() const { return btnProtocol_; }
    const std::shared_ptr<ui::Label>& labelPassword() const { return labelPassword_; }
    const std::shared_ptr<ZQCSuggestUNameListView>& suggestNameView() const { return suggestNameView_; }

    // ui::TextFieldDelegate
    bool shouldChangeCharacters(ui::TextField& field, base::Utf16Range range, const std::string& replacement) override;
    bool shouldClear(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;
    // ZQCSuggestUNameListViewDelegate
    void onSelectedNameChanged(const std::string& name) override;

private:
    explicit ZQCRegisterView(const ui::Rect& frame) : ui::ScrollView(frame) {}

    void initView();
    std::shared_ptr<ui::TextField> createField(const ui::Rect& frame, const char* placeholder,
                                               ui::ReturnKeyType returnKey);
    void resetBgImageView();
    void resetSubViewLayout();
    bool checkNetReachablityAndThrowError();
    void showError(const std::string& text, std::optional<int64_t> code);
    bool requiredInputsGiven() const;
    void setInputsEnabled(bool enabled);

    std::shared_ptr<ui::TextField> txtUserName_;
    std::shared_ptr<ui::TextField> txtPassword_;
    std::shared_ptr<ui::TextField> txtPhoneNumber_;
    std::shared_ptr<ui::TextField> txtVerifyCode_;
    std::shared_ptr<ui::Label> labelUserName_;
    std::shared_ptr<ui::Label> labelPassword_;
    std::shared_ptr<ui::Label> labelPhoneNumber_;
    std::shared_ptr<ui::Label> labelVerifyCode_;
    std::shared_ptr<ui::Label> labelErrorInfo_;
    std::shared_ptr<ui::ImageView> errorIconView_;
    std::shared_ptr<ui::Label> labelProtocol_;
    std::shared_ptr<ui::Button> btnProtocol_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<const ui::Image> bgImage_;
    std::shared_ptr<ui::ImageView> verifyCodeView_;
    std::shared_ptr<ui::Button> btnShowPassword_;
    std::shared_ptr<ui::Button> btnChangeVerifyCode_;
    std::shared_ptr<ZQCLoadingButton> btnRegister_;
    std::shared_ptr<ZQCSuggestUNameListView> suggestNameView_;
    std::optional<std::string> verifyCodeImageUrl_;
    std::optional<std::string> verifyMD5String_;
    bool isShowPassword_ = false;
    bool isShowVerifyCode_ = false;
    bool isShowSuggestNameView_ = false;
    int64_t currentErrorCode_ = 0;
    std::weak_ptr<ZQCRegisterViewDelegate> btnDelagete_;
    ZQCVerifyCodeImageLoader codeLoader_;
};
