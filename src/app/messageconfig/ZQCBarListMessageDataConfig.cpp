/*
 * Fills a new config with the navigation controller, title and list id.
 */
#include "app/messageconfig/ZQCBarListMessageDataConfig.h"

std::shared_ptr<ZQCBarListMessageDataConfig>
ZQCBarListMessageDataConfig::buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                           std::optional<std::string> title,
                                                           std::optional<std::string> listId) {
    auto config = std::make_shared<ZQCBarListMessageDataConfig>();
    config->navigationController = navigation;
    // Title and id are both optional strings, so the compiler will not notice swapped arguments.
    config->title = std::move(title);
    config->listId = std::move(listId);
    return config;
}
