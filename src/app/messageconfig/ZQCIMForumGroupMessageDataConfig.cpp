/*
 * Wraps a forum group list item and the stack in a parameter object.
 */
#include "app/messageconfig/ZQCIMForumGroupMessageDataConfig.h"

std::shared_ptr<ZQCIMForumGroupMessageDataConfig> ZQCIMForumGroupMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation,
    std::shared_ptr<ZQCIMEnterForumGroupListItem> forumGroupListItem) {
    auto config = std::make_shared<ZQCIMForumGroupMessageDataConfig>();
    config->navigationController = navigation;
    // The object becomes one of the item's owners; null is stored as null.
    config->forumGroupListItem = std::move(forumGroupListItem);
    return config;
}
