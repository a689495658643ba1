/*
 * Fills a new config with the navigation controller and the game's forum and promotion values.
 */
#include "app/messageconfig/ZQC2048MessageDataConfig.h"

std::shared_ptr<ZQC2048MessageDataConfig> ZQC2048MessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, std::optional<std::string> forumId,
    std::optional<std::string> forumName, std::shared_ptr<ZQCPromotionItem> promotionItem) {
    auto config = std::make_shared<ZQC2048MessageDataConfig>();
    config->navigationController = navigation;
    // A missing id or name stays nullopt, distinct from an empty string.
    config->forumId = std::move(forumId);
    config->forumName = std::move(forumName);
    config->promotionItem = std::move(promotionItem);
    return config;
}
