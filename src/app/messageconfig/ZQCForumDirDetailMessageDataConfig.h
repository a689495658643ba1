/*
 * Carries a directory category both as plain texts and as a whole item, plus a flag, beside the
 * base parameters.
 */
#pragma once

#include "app/items/ZQCForumCategoryItem.h"
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open a forum directory category, sent with kOpenCommand.
class ZQCForumDirDetailMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000024;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // forumDirType and forumDirName are stored next to forumCategoryItem without being matched
    // against it, so the texts and the item can disagree if the sender fills them from different
    // places.
    static std::shared_ptr<ZQCForumDirDetailMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::optional<std::string> forumDirType, std::optional<std::string> forumDirName,
                                  std::shared_ptr<ZQCForumCategoryItem> forumCategoryItem, bool shouldCancel);

    std::optional<std::string> forumDirType;
    std::optional<std::string> forumDirName;
    std::shared_ptr<ZQCForumCategoryItem> forumCategoryItem;
    // False unless the sender asks for it.
    bool shouldCancel = false;

    BASE_OBJECT(ZQCForumDirDetailMessageDataConfig, ZQCBaseMessageDataConfig, forumDirType, forumDirName,
                forumCategoryItem, shouldCancel)
};
