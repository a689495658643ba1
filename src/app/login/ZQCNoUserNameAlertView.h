#pragma once

#include "app/login/ZQCNameAlertParts.h"
#include "app/login/ZQCSuggestUNameListView.h"

#include "platform/ui/text/TextFieldDelegate.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "platform/base/Value.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class TextField;
} // namespace ui

struct PAQILoginModel;
class ZQCCheckUNameAvailableRspItem;
class ZQCFillUNameRespItem;
class ZQCLoginRespItem;

// The host of the missing-user-name alert: it checks and fills the name the
// user chose (the alert sends nothing itself) and removes the alert. Every
// operation is optional; the alert asks first whether the host answers it.
class ZQCNOUserNameAlertViewDelegate {
public:
    enum class Event {
        kCheckWithLoginRespItem,
        kFillWithLoginRespItem,
        kReturn,
        kFillNameSuccess,
        kCheck,
        kFill,
    };
    virtual ~ZQCNOUserNameAlertViewDelegate() = default;
    virtual bool answersUserNameEvent(Event /*event*/) const { return false; }
    // An alert made from a native login answer.
    virtual void handleCheckUserNameBtnEvent(const std::string& /*name*/,
                                             const std::shared_ptr<ZQCLoginRespItem>& /*loginRespItem*/) {}
    virtual void handleSendFillNameBtnEvent(const std::string& /*name*/,
                                            const std::shared_ptr<ZQCLoginRespItem>& /*loginRespItem*/) {}
    virtual void handleFillUNameViewReturnBtnEvent() {}
    virtual void handleFillNameSuccess(const std::shared_ptr<ZQCFillUNameRespItem>& /*item*/) {}
    // An alert made from a passport login.
    virtual void handleCheckUserNameBtnEvent(const std::string& /*name*/) {}
    virtual void handleSendFillNameBtnEvent(const std::string& /*name*/) {}
};

// The alert that asks an account without a user name to choose one: a
// greeting, the name field, "检测用户名" (is it free?), "确定" (take it) and
// "返回", a line for results and errors and, for a taken name, the names
// the server suggests. The trimmed name goes to the host, and only while the
// login has a session ticket; the shared HUD spins until the host answers.
// Main thread only.
class ZQCNoUserNameAlertView final : public ui::View,
                                     public ui::TextFieldDelegate,
                                     public ZQCSuggestUNameListViewDelegate {
public:
    static constexpr double kPanelWidth = ZQCNameAlertParts::kPanelWidth;
    static constexpr double kPanelTop = ZQCNameAlertParts::kPanelTop;
    static constexpr double kPanelHeight = ZQCNameAlertParts::kPanelHeight;
    static constexpr double kAlertHeight = ZQCNameAlertParts::kAlertHeight;
    // The answer code of a taken name, with suggestions.
    static constexpr int32_t kNameTaken = 36;
    static constexpr const char* kEmptyNameText = "用户名不能为空!请输入用户名.";
    static constexpr const char* kNetworkText = "你的网络有些问题，请重新再试试!";
    static constexpr const char* kNameFreeText = "恭喜你,该用户名还没有被注册过!";

    static std::shared_ptr<ZQCNoUserNameAlertView> create(const PAQILoginModel& loginModel);
    // The older road: a native login answer and the name to greet.
    static std::shared_ptr<ZQCNoUserNameAlertView> create(const std::shared_ptr<ZQCLoginRespItem>& loginRespItem,
                                                          const std::optional<std::string>& loginName);

    // Held weakly.
    void setDelagete(std::weak_ptr<ZQCNOUserNameAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // A check's answer (error code 0: free; 36: taken, with suggestions), or
    // nothing when no answer came.
    void onCheckUNameAvilableResponse(const std::shared_ptr<ZQCCheckUNameAvailableRspItem>& item);
    // A fill's answer; on success the host hears handleFillNameSuccess.
    void onFillUNameRequestResponse(const std::shared_ptr<ZQCFillUNameRespItem>& item);
    void enableCheckNameButton();
    void disableCheckNameButton();
    void enableSendButton();
    void disableSendButton();
    void setNetUnReachableError();
    void showLodingIndicator();
    void hideLoadingIndicator();
    void showErrorInfo(const std::string& text);
    void hideErrorInfo();
    void showSuggestNamesList(const std::shared_ptr<base::Array>& names);
    void dismissSuggestNameList();

    // "检测用户名", "确定" and "返回".
    void handleCheckUserNameBtnEvent();
    void handleSendFillNameRequestBtnEvent();
    void handleReturnButtonEvent();

    bool shouldReturn(ui::TextField& field) override;
    void onSelectedNameChanged(const std::string& name) override;

    const std::shared_ptr<ui::View>& alertView() const { return alertView_; }
    const std::shared_ptr<ui::TextField>& userNameTxtField() const { return userNameTxtField_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& errorLabel() const { return errorLabel_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::Button>& checkNameButton() const { return checkNameButton_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ZQCSuggestUNameListView>& suggestNameList() const { return suggestNameList_; }

private:
    explicit ZQCNoUserNameAlertView(const ui::Rect& frame) : ui::View(frame) {}

    void createView();
    void createAlertView();
    void createNameLabel();
    void createMessageLabel();
    void createUserNameTextField();
    void createCheckNameButton();
    void createErrorLabel();
    void createSendButton();
    void createBackButton();
    void adjustLayout();
    // The trimmed name, or nothing after showing why there is none.
    std::optional<std::string> nameToHandOver();
    // Hands the name over when the login has a ticket and the host takes it.
    void handOver(bool fill);

    std::optional<std::string> loginUserName_;
    std::shared_ptr<ZQCLoginRespItem> loginRespItem_;
    std::optional<std::string> nxuss_;
    std::weak_ptr<ZQCNOUserNameAlertViewDelegate> delegate_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> alertView_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::shared_ptr<ui::TextField> userNameTxtField_;
    std::shared_ptr<ui::Button> checkNameButton_;
    std::shared_ptr<ui::Label> errorLabel_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ZQCSuggestUNameListView> suggestNameList_;
};
