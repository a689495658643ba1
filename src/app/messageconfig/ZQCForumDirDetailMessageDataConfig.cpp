/*
 * Gathers a forum directory category's type, name, item and cancel flag with the stack in one
 * parameter object.
 */
#include "app/messageconfig/ZQCForumDirDetailMessageDataConfig.h"

std::shared_ptr<ZQCForumDirDetailMessageDataConfig> ZQCForumDirDetailMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, std::optional<std::string> forumDirType,
    std::optional<std::string> forumDirName, std::shared_ptr<ZQCForumCategoryItem> forumCategoryItem,
    bool shouldCancel) {
    auto config = std::make_shared<ZQCForumDirDetailMessageDataConfig>();
    config->navigationController = navigation;
    config->forumDirType = std::move(forumDirType);
    config->forumDirName = std::move(forumDirName);
    // Only the reference moves in, so whoever else holds the item sees the same one as the reader
    // of this object.
    config->forumCategoryItem = std::move(forumCategoryItem);
    config->shouldCancel = shouldCancel;
    return config;
}
