/*
 * Fills the parameters for a user's follows and fans; sending them with kOpenCommand is left to
 * the caller.
 */
#include "app/messageconfig/ZQCPersonAttentionMessageDataConfig.h"

std::shared_ptr<ZQCPersonAttentionMessageDataConfig> ZQCPersonAttentionMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, std::optional<std::string> userId,
    std::optional<std::string> userSex, int32_t type) {
    auto config = std::make_shared<ZQCPersonAttentionMessageDataConfig>();
    config->navigationController = navigation;
    // A missing id or sex stays nullopt and is not turned into an empty string.
    config->userId = std::move(userId);
    config->userSex = std::move(userSex);
    config->type = type;
    return config;
}
