/*
 * Makes a group page's parameter object from two type numbers and the group's ID and name.
 */
#include "app/messageconfig/ZQCGroupDetailMessageDataConfig.h"

std::shared_ptr<ZQCGroupDetailMessageDataConfig> ZQCGroupDetailMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, int32_t groupDetailType,
    std::optional<std::string> groupId, std::optional<std::string> groupName, int32_t fromType) {
    auto config = std::make_shared<ZQCGroupDetailMessageDataConfig>();
    // The build operation sets no other inherited member, so pushAnimated stays true and dataInfo
    // stays null.
    config->navigationController = navigation;
    config->groupDetailType = groupDetailType;
    config->groupId = std::move(groupId);
    config->groupName = std::move(groupName);
    config->fromType = fromType;
    return config;
}
