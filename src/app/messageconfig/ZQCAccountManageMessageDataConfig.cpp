/*
 * Fills a new account management config with its navigation controller and delegate.
 */
#include "app/messageconfig/ZQCAccountManageMessageDataConfig.h"

std::shared_ptr<ZQCAccountManageMessageDataConfig> ZQCAccountManageMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, std::weak_ptr<ZQCAccountManageDelegate> delegate) {
    auto config = std::make_shared<ZQCAccountManageMessageDataConfig>();
    config->navigationController = navigation;
    // Only a weak reference: whoever uses it must lock it and handle null.
    config->delegate = std::move(delegate);
    return config;
}
