/*
 * Fills the parameters of the browsing history and returns them unsent.
 */
#include "app/messageconfig/ZQCUserHistoryMessageDataConfig.h"

std::shared_ptr<ZQCUserHistoryMessageDataConfig> ZQCUserHistoryMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, int64_t dateFilter,
    std::optional<std::string> forumName, int64_t sourceType) {
    auto config = std::make_shared<ZQCUserHistoryMessageDataConfig>();
    config->navigationController = navigation;
    // dateFilter and sourceType are both int64_t and stand on either side of the forum name, so
    // keep their order in mind.
    config->dateFilter = dateFilter;
    config->forumName = std::move(forumName);
    config->sourceType = sourceType;
    return config;
}
