/*
 * Makes the forum page's parameter object, addressed by forum name rather than by ID.
 */
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"

std::shared_ptr<ZQCFrsMessageDataConfig>
ZQCFrsMessageDataConfig::buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                       std::optional<std::string> forumName,
                                                       std::optional<std::string> stType, bool animated) {
    auto config = std::make_shared<ZQCFrsMessageDataConfig>();
    config->navigationController = navigation;
    config->forumName = std::move(forumName);
    config->stType = std::move(stType);
    // Sets this class's own flag only; the inherited pushAnimated keeps its default true, even
    // when false is passed here.
    config->animated = animated;
    return config;
}
