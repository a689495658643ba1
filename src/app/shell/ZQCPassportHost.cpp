#include "app/shell/ZQCPassportHost.h"

#include "app/shell/ZQCTabBarController.h"

#include "paqi/manager/PAQIMainManager.h"

void ZQCPassportHost::install(const std::shared_ptr<ZQCTabBarController>& tabBar) {
    // The library holds its delegate weakly: the host lives as long as the process.
    static std::shared_ptr<ZQCPassportHost> host;
    host.reset(new ZQCPassportHost(tabBar));
    const auto& manager = PAQIMainManager::sharedManager();
    manager->setAppid(std::string(kAppId));
    manager->setAppName(std::string(kAppName));
    manager->setTpl(std::string(kTpl));
    manager->setEnvironmentType(kOnlineEnvironment);
    manager->setDelegate(host);
}

void ZQCPassportHost::handOver(const std::optional<PAQILoginModel>& model) {
    auto tabBar = tabBar_.lock();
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
