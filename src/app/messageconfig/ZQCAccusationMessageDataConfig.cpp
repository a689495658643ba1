/*
 * Fills a new report config with its navigation controller and parameters.
 */
#include "app/messageconfig/ZQCAccusationMessageDataConfig.h"

std::shared_ptr<ZQCAccusationMessageDataConfig> ZQCAccusationMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, std::shared_ptr<base::Dictionary> paramDic) {
    auto config = std::make_shared<ZQCAccusationMessageDataConfig>();
    config->navigationController = navigation;
    // The dictionary is shared, not copied, so later changes by the caller show here.
    config->paramDic = std::move(paramDic);
    return config;
}
