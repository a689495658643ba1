/*
 * Fills a new forum page config with its navigation controller and forum name; a missing name
 * stays nullopt and is not replaced here.
 */
#include "app/messageconfig/ZQCBaOrgMessageDataConfig.h"

std::shared_ptr<ZQCBaOrgMessageDataConfig>
ZQCBaOrgMessageDataConfig::buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                         std::optional<std::string> forumName) {
    auto config = std::make_shared<ZQCBaOrgMessageDataConfig>();
    config->navigationController = navigation;
    config->forumName = std::move(forumName);
    return config;
}
