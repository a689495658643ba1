/*
 * Makes the messages screen's parameter object from a stack and a type number.
 */
#include "app/messageconfig/ZQCMessageMessageDataConfig.h"

std::shared_ptr<ZQCMessageMessageDataConfig>
ZQCMessageMessageDataConfig::buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                           int32_t type) {
    auto config = std::make_shared<ZQCMessageMessageDataConfig>();
    config->navigationController = navigation;
    // Stored without a check that the number is a known type.
    config->type = type;
    return config;
}
