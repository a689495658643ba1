/*
 * Fills the parameters of the sign calendar for one forum.
 */
#include "app/messageconfig/ZQCSignCalendarMessageDataConfig.h"

std::shared_ptr<ZQCSignCalendarMessageDataConfig> ZQCSignCalendarMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, std::optional<std::string> forumId) {
    auto config = std::make_shared<ZQCSignCalendarMessageDataConfig>();
    config->navigationController = navigation;
    // The id is taken over unchecked; nullopt is passed on as it is.
    config->forumId = std::move(forumId);
    return config;
}
