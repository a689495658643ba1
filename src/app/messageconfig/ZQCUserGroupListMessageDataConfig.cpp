/*
 * Fills the parameters for a user's groups and returns them unsent.
 */
#include "app/messageconfig/ZQCUserGroupListMessageDataConfig.h"

std::shared_ptr<ZQCUserGroupListMessageDataConfig> ZQCUserGroupListMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, std::optional<std::string> userID,
    std::optional<std::string> userSex, bool showCommonTab, bool isContactAccess) {
    auto config = std::make_shared<ZQCUserGroupListMessageDataConfig>();
    config->navigationController = navigation;
    config->userID = std::move(userID);
    config->userSex = std::move(userSex);
    // The two flags are neighbours of the same type in the signature, so a call that swaps them
    // still compiles; check the order at the call site.
    config->showCommonTab = showCommonTab;
    config->isContactAccess = isContactAccess;
    return config;
}
