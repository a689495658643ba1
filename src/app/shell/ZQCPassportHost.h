#pragma once

#include "app/login/ZQCForceLoginHost.h"

#include "paqi/manager/PAQIMainManagerDelegate.h"

#include <memory>

class ZQCTabBarController;

// The application's side of the passport library: the template and
// application this client is registered under, and every login the library
// reports (page logins, outside accounts, filled user names, registrations)
// handed to the tab bar's login road; and what the forced login page asks of
// the tab bar and the side menu.
class ZQCPassportHost final : public PAQIMainManagerDelegate, public ZQCForceLoginHost {
public:
    static constexpr const char* kTpl = "zq";
    static constexpr const char* kAppId = "1";
    static constexpr const char* kAppName = "zequa";
    static constexpr int kOnlineEnvironment = 1;

    // Configures the library and becomes its delegate for `tabBar`.
    static void install(const std::shared_ptr<ZQCTabBarController>& tabBar);

    void paqiManagerDidLoginSucceed(PAQIMainManager& manager, const std::optional<PAQILoginModel>& model) override;
    void paqiManagerDidLoginFail(PAQIMainManager&, const std::optional<PAQILoginModel>&) override {}
    void paqiManagerDidFillUnameSucceed(PAQIMainManager& manager, const std::optional<PAQILoginModel>& model) override;
    void paqiManagerDidRegistVerified(PAQIMainManager& manager, const std::optional<PAQILoginModel>& model) override;
    void paqiManagerDidOauthLoginSucceed(PAQIMainManager& manager, const std::optional<PAQILoginModel>& model) override;
    void paqiManagerDidLogOut(PAQIMainManager&, const std::optional<PAQILoginModel>&) override {}

    std::shared_ptr<ui::NavigationController> forceLoginNavigationController() const override;
    void presentInOwnNavigation(const std::shared_ptr<ui::ViewController>& from,
                                const std::shared_ptr<ui::ViewController>& page) override;
    void enableSideMenu(bool enable) override;
    void selectTabFromForceLogin(int index) override;
    bool isShowingIntroView() const override;
    void showIntroduceView() override;

private:
    explicit ZQCPassportHost(std::weak_ptr<ZQCTabBarController> tabBar) : tabBar_(std::move(tabBar)) {}
    void handOver(const std::optional<PAQILoginModel>& model);

    std::weak_ptr<ZQCTabBarController> tabBar_;
};
