/*
 * Makes the parameter object for a forum profile, with both the forum's ID and its name as given.
 */
#include "app/messageconfig/ZQCForumDetailMessageDataConfig.h"

std::shared_ptr<ZQCForumDetailMessageDataConfig> ZQCForumDetailMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, std::optional<std::string> forumId,
    std::optional<std::string> forumName, int64_t forumDetailType) {
    auto config = std::make_shared<ZQCForumDetailMessageDataConfig>();
    config->navigationController = navigation;
    // ID and name aren't checked against each other; either may be absent, or both.
    config->forumId = std::move(forumId);
    config->forumName = std::move(forumName);
    config->forumDetailType = forumDetailType;
    return config;
}
