/*
 * Makes the member store's parameter object from two texts and an entry number.
 */
#include "app/messageconfig/ZQCMemberStoreMessageDataConfig.h"

std::shared_ptr<ZQCMemberStoreMessageDataConfig> ZQCMemberStoreMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, std::optional<std::string> stType,
    std::optional<std::string> stParam, int64_t enterType) {
    auto config = std::make_shared<ZQCMemberStoreMessageDataConfig>();
    config->navigationController = navigation;
    // An empty string is kept as a present value, unlike std::nullopt.
    config->stType = std::move(stType);
    config->stParam = std::move(stParam);
    config->enterType = enterType;
    return config;
}
