/*
 * Connects the passport library and the forced login page to the tab bar. install sets the
 * library's registration values and then registers one host object with both sides. The login
 * reports that carry on from here share handOver, which passes the model to the tab bar. The tab
 * bar is held weakly, so requests that need it do nothing, or answer null, once it is gone.
 */
#include "app/shell/ZQCPassportHost.h"

#include "app/login/ZQCForceLoginViewController.h"
#include "app/shell/ZQCLoginScreens.h"
#include "app/shell/ZQCSideMenuContainer.h"
#include "app/shell/ZQCSideMenuManager.h"
#include "app/shell/ZQCScreenOpening.h"
#include "app/shell/ZQCTabBarController.h"
#include "app/shell/ZQClientAppDelegate.h"

#include "paqi/manager/PAQIMainManager.h"

void ZQCPassportHost::install(const std::shared_ptr<ZQCTabBarController>& tabBar) {
    // The library holds its delegate weakly: the host lives as long as the process.
    static std::shared_ptr<ZQCPassportHost> host;
    // A repeated call drops the static's hold on the earlier host, so both the library and the
    // forced login page have to be given the new one below.
    host.reset(new ZQCPassportHost(tabBar));
    const auto& manager = PAQIMainManager::sharedManager();
    manager->setAppid(std::string(kAppId));
    manager->setAppName(std::string(kAppName));
    manager->setTpl(std::string(kTpl));
    manager->setEnvironmentType(kOnlineEnvironment);
    manager->setDelegate(host);
    ZQCForceLoginViewController::setHost(host);
}

void ZQCPassportHost::handOver(const std::optional<PAQILoginModel>& model) {
    auto tabBar = tabBar_.lock();
    // A report without a model is dropped, since the tab bar takes the model by reference and
    // needs a real one.
    if (tabBar && model)
        tabBar->handleLoginModel(*model);
}

void ZQCPassportHost::paqiManagerDidLoginSucceed(PAQIMainManager&, const std::optional<PAQILoginModel>& model) {
    handOver(model);
}

void ZQCPassportHost::paqiManagerDidFillUnameSucceed(PAQIMainManager&, const std::optional<PAQILoginModel>& model) {
    handOver(model);
}

void ZQCPassportHost::paqiManagerDidRegistVerified(PAQIMainManager&, const std::optional<PAQILoginModel>& model) {
    handOver(model);
}

void ZQCPassportHost::paqiManagerDidOauthLoginSucceed(PAQIMainManager&, const std::optional<PAQILoginModel>& model) {
    handOver(model);
}

std::shared_ptr<ui::NavigationController> ZQCPassportHost::forceLoginNavigationController() const {
    auto tabBar = tabBar_.lock();
    return tabBar ? tabBar->navigationController() : nullptr;
}

void ZQCPassportHost::presentInOwnNavigation(const std::shared_ptr<ui::ViewController>& from,
                                             const std::shared_ptr<ui::ViewController>& page) {
    ZQCLoginScreens::presentInOwnStack(from, page);
}

void ZQCPassportHost::enableSideMenu(bool enable) {
    auto tabBar = tabBar_.lock();
    if (!tabBar)
        return;
    // The cast gives null when the tab bar's side menu controller is missing or of another type;
    // the request is then ignored.
    if (auto menu = std::dynamic_pointer_cast<ZQCSideMenuManager>(sideMenuViewController(*tabBar)))
        menu->enableSideMenu(enable);
}

void ZQCPassportHost::selectTabFromForceLogin(int index) {
    auto tabBar = tabBar_.lock();
    if (!tabBar)
        return;
    // The index is set first, so tabBarSelectedAtIndex runs with the new selection already in
    // place.
    tabBar->setSelectedIndex(index);
    tabBar->tabBarSelectedAtIndex(index);
}

bool ZQCPassportHost::isShowingIntroView() const {
    auto delegate = ZQClientAppDelegate::getAppDelegate();
    return delegate && delegate->isShowingIntroView();
}

void ZQCPassportHost::showIntroduceView() {
    ZQCScreenOpening::logNotBuilt("the intro overlay");
}
