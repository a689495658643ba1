#pragma once

#include "app/uifoundation/ZQCBaseViewController.h"

#include "paqi/bridge/PAQIMainWebViewDelegate.h"
#include "paqi/plugins/PAQIControlPlugin.h"

#include <memory>

class PAQIMainWebView;

namespace ui {
class NavigationController;
}

// The passport's registration page inside the application: the passport's
// registration address with the application's template, a finish plugin,
// the switch to the login page, and closing once a login completed.
class ZQCPAQIRegisterViewController final : public ZQCBaseViewController,
                                            public PAQIMainWebViewDelegate,
                                            public ZQCPAQIControlPluginDelegate {
public:
    static constexpr const char* kTitle = "注册";
    static constexpr const char* kSwitchTitle = "登录";

    static std::shared_ptr<ZQCPAQIRegisterViewController> create();
    // Pushes a new registration page, animated; nothing without a navigation controller.
    static void pushPaqiRegisterViewController(const std::shared_ptr<ui::NavigationController>& navigation);
    ~ZQCPAQIRegisterViewController() override;

    const std::shared_ptr<PAQIMainWebView>& mainWebView() const { return mainWebView_; }
    double upOffset() const { return upOffset_; }

    void goToRegister();
    void goToLogin();
    void onBackButtonClicked();
    void controlPluginFinish() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    ZQCPAQIRegisterViewController() = default;

    std::shared_ptr<PAQIMainWebView> mainWebView_;
    std::shared_ptr<PAQIControlPlugin> controlPlugin_;
    double upOffset_ = 20;
};
