#pragma once

#include "app/login/AccountDelegate.h"

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class ScrollView;
class TextField;
} // namespace ui

class CheckUnameData;
class LoginData;
class UnameData;
class ZQCAccountAdapter;

// The older alert that asks an account without a user name for one. Unlike
// ZQCNoUserNameAlertView it sends its own checks and fills through the
// account adapter, spins its own indicator beside the pressed button, lays
// the suggested names out in its panel, and tells the rest of the
// application by notification: "fillUnameSuccessNotice" (object: the fill's
// UnameData) after a fill, "fillUnameBackNotice" after "返回", when it has
// already removed itself. A call that brought no answer shows the network
// text. Main thread only.
class UnameAlertView final : public ui::View, public AccountDelegate {
public:
    static constexpr const char* kFillUnameSuccessNotice = "fillUnameSuccessNotice";
    static constexpr const char* kFillUnameBackNotice = "fillUnameBackNotice";
    static constexpr double kPanelLeft = 10;
    static constexpr long kBackgroundTag = 946765;
    // A suggested name's radio button and its label: tag base + index.
    static constexpr long kNameButtonTag = 9000;
    static constexpr long kNameLabelTag = 8000;
    static constexpr int32_t kNameTaken = 36;

    // Without login data a request goes with an empty ticket.
    static std::shared_ptr<UnameAlertView> create();
    // The login reply whose "user" holds the ticket under "NXUSS", and the
    // name to greet.
    static std::shared_ptr<UnameAlertView> create(std::shared_ptr<LoginData> login, std::optional<std::string> name);
    ~UnameAlertView() override;

    // "检测用户名", "确定" and "返回".
    void checkUname();
    void sendUname();
    void backClick();
    // A suggested name's radio button was tapped.
    void nameClick(const ui::Button& tapped);
    // Lays the names out under the error line, or takes them away.
    void showUnameList(const std::shared_ptr<base::Array>& names);
    void fillUnameSuccess() {}

    bool answersAccountEvent() const override { return true; }
    bool answersVerifyCodeImgEvent() const override { return true; }
    // The fill's answer (a UnameData, or none).
    void onAccountEvent(const base::Notification& notification) override;
    // The check's answer (a CheckUnameData, or none).
    void onVerifyCodeImgEvent(const base::Notification& notification) override;

    const std::shared_ptr<ui::View>& alertView() const { return alertView_; }
    const std::shared_ptr<ui::TextField>& unameText() const { return unameText_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& errorLabel() const { return errorLabel_; }
    const std::shared_ptr<ui::Button>& sendBtn() const { return sendBtn_; }
    const std::shared_ptr<ui::Button>& checkName() const { return checkName_; }
    const std::shared_ptr<ui::Button>& backBtn() const { return backBtn_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }
    int32_t alertFrameHeight() const { return alertFrameHeight_; }

private:
    enum class Busy { kIdle, kChecking, kFilling };

    explicit UnameAlertView(const ui::Rect& frame) : ui::View(frame) {}
    void loadView();
    void setPanelHeight(double height);
    void showError(const std::string& text);
    void clearError(const char* text);
    // The field's text, or nothing after saying why none goes out.
    std::optional<std::string> nameToSend();
    std::optional<std::string> ticket() const;
    ZQCAccountAdapter& adapter();
    void spinBeside(const ui::Button& button, double offset);
    void stopSpinning();
    void endCheck(const std::shared_ptr<CheckUnameData>& record);
    void endFill(const std::shared_ptr<UnameData>& record);

    std::shared_ptr<LoginData> loginRspData_;
    std::optional<std::string> loginName_;
    std::shared_ptr<ZQCAccountAdapter> accountAdapter_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> alertView_;
    std::shared_ptr<ui::ImageView> backView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> logLabel_;
    std::shared_ptr<ui::TextField> unameText_;
    std::shared_ptr<ui::Button> checkName_;
    std::shared_ptr<ui::Label> errorLabel_;
    std::shared_ptr<ui::Button> sendBtn_;
    std::shared_ptr<ui::Button> backBtn_;
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
    int32_t alertFrameHeight_ = 0;
    Busy busy_ = Busy::kIdle;
};
