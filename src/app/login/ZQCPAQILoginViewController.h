#pragma once

#include "app/login/ZQCNoUserNameAlertView.h"
#include "app/uifoundation/ZQCBaseViewController.h"

#include "paqi/bridge/PAQIMainWebViewDelegate.h"
#include "paqi/plugins/PAQIControlPlugin.h"
#include "paqi/plugins/PAQIQzoneLoginPlugin.h"
#include "paqi/model/PAQILoginModel.h"
#include "paqi/plugins/PAQIWeiXinSSOLoginPlugin.h"

#include <memory>
#include <optional>
#include <string>

class ZQCAccountModel;
class ZQCAccountReqEventBlock;

class PAQIMainWebView;
class PAQIRegisterPlugin;

namespace ui {
class NavigationController;
}

// The passport's login page inside the application. The passport page does
// the login; this page adds the plugins (finish, SMS registration, QQ and
// WeChat), the switch to registration, the hand-over of a new social-account
// user to the confirmation page, and the missing-user-name alert. It closes
// when a login completed ("kZQCHandlePAQIModelSuccessNotification").
class ZQCPAQILoginViewController final : public ZQCBaseViewController,
                                         public PAQIMainWebViewDelegate,
                                         public ZQCNOUserNameAlertViewDelegate,
                                         public PAQIQzoneLoginPluginDelegate,
                                         public PAQIWeiXinLoginContainer,
                                         public ZQCPAQIControlPluginDelegate {
public:
    static constexpr const char* kTitle = "登录";
    static constexpr const char* kSwitchTitle = "注册";
    static constexpr const char* kWeiXinCodeErrorText = "微信授权码错误";
    static constexpr const char* kWeiXinFailedText = "微信授权登录失败，请重新授权登录";
    static constexpr const char* kFillSucceededText = "补填用户名成功";
    static constexpr double kFillSucceededSeconds = 2;

    static std::shared_ptr<ZQCPAQILoginViewController> create();
    // Pushes a new login page, animated; nothing without a navigation controller.
    static void pushPaqiLoginViewController(const std::shared_ptr<ui::NavigationController>& navigation);
    ~ZQCPAQILoginViewController() override;

    const std::shared_ptr<PAQIMainWebView>& mainWebView() const { return mainWebView_; }
    const std::shared_ptr<PAQIMainWebView>& weixinWebView() const { return weixinWebView_; }
    const std::shared_ptr<PAQIRegisterPlugin>& registerPlugin() const { return registerPlugin_; }
    const std::shared_ptr<ZQCNoUserNameAlertView>& noUserAlertView() const { return noUserAlertView_; }
    double upOffset() const { return upOffset_; }
    // The error text of a fill the passport refused, by its "errno".
    static const char* fillNameErrorText(int64_t errorNumber);

    void goToLogin();
    void goToRegister();
    void onBackButtonClicked();

    // PAQIWeiXinLoginContainer.
    void onWeiXinResponse(const std::string& code) override;
    // PAQIQzoneLoginPluginDelegate.
    void PAQIQzoneLoginPluginDidClickLogin(PAQIQzoneLoginPlugin& plugin) override;
    // ZQCPAQIControlPluginDelegate: the page's task is done.
    void controlPluginFinish() override;

    // ZQCNOUserNameAlertViewDelegate.
    bool answersUserNameEvent(Event event) const override {
        return event == Event::kCheck || event == Event::kFill || event == Event::kReturn;
    }
    using ZQCNOUserNameAlertViewDelegate::handleCheckUserNameBtnEvent;
    using ZQCNOUserNameAlertViewDelegate::handleSendFillNameBtnEvent;
    void handleCheckUserNameBtnEvent(const std::string& name) override;
    void handleSendFillNameBtnEvent(const std::string& name) override;
    void handleFillUNameViewReturnBtnEvent() override;

    // PAQIMainWebViewDelegate.
    void paqiWebViewDidFinishLoadFromNetwork(PAQIMainWebView& view) override;
    void paqiWebViewDidFailLoadFromNetWorkWithError(PAQIMainWebView& view, const base::Error& error) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    ZQCPAQILoginViewController() = default;
    void observe();
    void onHandlePAQIModelSuccess();
    void onThirdLogin(const std::shared_ptr<void>& object);
    void onShowFillUnameView();
    void dismissFillUNameView();
    void onFillAnswer(const std::shared_ptr<base::Dictionary>& answer, const std::optional<std::string>& filledUid);
    void onFillError(const std::shared_ptr<base::Dictionary>& answer);

    std::shared_ptr<PAQIMainWebView> mainWebView_;
    std::shared_ptr<PAQIMainWebView> weixinWebView_;
    std::shared_ptr<PAQIControlPlugin> controlPlugin_;
    std::shared_ptr<PAQIRegisterPlugin> registerPlugin_;
    std::shared_ptr<PAQIQzoneLoginPlugin> qzonePlugin_;
    std::shared_ptr<ZQCNoUserNameAlertView> noUserAlertView_;
    // The login the alert completes: the passport's current one when it opened.
    std::optional<PAQILoginModel> fillNameLogin_;
    // Held while a name fill runs, so its answer finds the page.
    std::shared_ptr<ZQCPAQILoginViewController> fillingSelf_;
    std::shared_ptr<ZQCAccountModel> checkNameModel_;
    std::shared_ptr<ZQCAccountReqEventBlock> checkNameEvents_;
    double upOffset_ = 20;
};
