/*
 * Puts a create-group start item and the navigation stack into a new parameter object.
 */
#include "app/messageconfig/ZQCCreateGroupMessageDataConfig.h"

std::shared_ptr<ZQCCreateGroupMessageDataConfig> ZQCCreateGroupMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation,
    std::shared_ptr<ZQCCreateGroupFlowStartItem> startItem) {
    auto config = std::make_shared<ZQCCreateGroupMessageDataConfig>();
    config->navigationController = navigation;
    // Moves the reference in; the item itself is shared, not copied.
    config->startItem = std::move(startItem);
    return config;
}
