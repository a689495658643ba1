/*
 * Fills the parameters of a personal page, including the views handed over for its opening, and
 * returns them unsent.
 */
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"

std::shared_ptr<ZQCPersonalMessageDataConfig> ZQCPersonalMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, std::optional<std::string> userID,
    int64_t personalSourceType, std::optional<std::string> message, std::shared_ptr<ui::ImageView> headerView,
    std::shared_ptr<ui::View> superView, bool isAnimation) {
    auto config = std::make_shared<ZQCPersonalMessageDataConfig>();
    config->navigationController = navigation;
    config->userID = std::move(userID);
    config->personalSourceType = personalSourceType;
    config->message = std::move(message);
    // Both views are moved in as strong references, so they live at least as long as this object
    // holds them.
    config->headerView = std::move(headerView);
    config->superView = std::move(superView);
    config->isAnimation = isAnimation;
    return config;
}
