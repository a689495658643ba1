/*
 * Fills the parameters for a user's received gifts and returns them unsent.
 */
#include "app/messageconfig/ZQCPersonalGiftListMessageDataConfig.h"

std::shared_ptr<ZQCPersonalGiftListMessageDataConfig>
ZQCPersonalGiftListMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, std::optional<std::string> uid,
    std::optional<std::string> userName, std::optional<std::string> sexTitle) {
    auto config = std::make_shared<ZQCPersonalGiftListMessageDataConfig>();
    config->navigationController = navigation;
    // The three strings share one type, so the order uid, userName, sexTitle is not checked by the
    // compiler when a caller mixes them up.
    config->uid = std::move(uid);
    config->userName = std::move(userName);
    config->sexTitle = std::move(sexTitle);
    return config;
}
