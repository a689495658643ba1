/*
 * Makes the notices' parameter object from a stack and a notification type.
 */
#include "app/messageconfig/ZQCNewNotifyMessageDataConfig.h"

std::shared_ptr<ZQCNewNotifyMessageDataConfig> ZQCNewNotifyMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, int64_t notificationType) {
    auto config = std::make_shared<ZQCNewNotifyMessageDataConfig>();
    config->navigationController = navigation;
    config->notificationType = notificationType;
    // The returned pointer is the object's only owner until the caller shares it.
    return config;
}
