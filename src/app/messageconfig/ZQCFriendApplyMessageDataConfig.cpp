/*
 * Puts a friend request's texts, source number and version flag into a new parameter object.
 */
#include "app/messageconfig/ZQCFriendApplyMessageDataConfig.h"

std::shared_ptr<ZQCFriendApplyMessageDataConfig> ZQCFriendApplyMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, std::optional<std::string> friendUId,
    int64_t sourceType, std::optional<std::string> message, bool isNewVersion, std::optional<std::string> stType) {
    auto config = std::make_shared<ZQCFriendApplyMessageDataConfig>();
    // Only a weak reference is kept: if the stack is gone by the time it is locked, the reader
    // gets null.
    config->navigationController = navigation;
    config->friendUId = std::move(friendUId);
    config->sourceType = sourceType;
    config->message = std::move(message);
    config->isNewVersion = isNewVersion;
    config->stType = std::move(stType);
    return config;
}
