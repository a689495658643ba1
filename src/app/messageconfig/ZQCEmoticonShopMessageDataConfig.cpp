/*
 * Makes the emoticon shop's parameter object from a stack and a source number.
 */
#include "app/messageconfig/ZQCEmoticonShopMessageDataConfig.h"

std::shared_ptr<ZQCEmoticonShopMessageDataConfig> ZQCEmoticonShopMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, int64_t source) {
    auto config = std::make_shared<ZQCEmoticonShopMessageDataConfig>();
    config->navigationController = navigation;
    // The number is taken as it is, with no range check.
    config->source = source;
    return config;
}
