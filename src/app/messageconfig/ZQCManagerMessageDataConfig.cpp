/*
 * Makes the ban-user page's parameter object from a dictionary and a manager type.
 */
#include "app/messageconfig/ZQCManagerMessageDataConfig.h"

std::shared_ptr<ZQCManagerMessageDataConfig>
ZQCManagerMessageDataConfig::buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                           std::shared_ptr<base::Dictionary> info,
                                                           int64_t managerType) {
    auto config = std::make_shared<ZQCManagerMessageDataConfig>();
    config->navigationController = navigation;
    // The dictionary is shared, so keys the sender adds to it after building can still be seen
    // through info.
    config->info = std::move(info);
    config->managerType = managerType;
    return config;
}
