#pragma once

#include "app/items/ZQCIMEnterForumGroupListItem.h"
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters of a forum's groups (no command reads it); no command is sent with it.
class ZQCIMForumGroupMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    static std::shared_ptr<ZQCIMForumGroupMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::shared_ptr<ZQCIMEnterForumGroupListItem> forumGroupListItem);

    std::shared_ptr<ZQCIMEnterForumGroupListItem> forumGroupListItem;

    BASE_OBJECT(ZQCIMForumGroupMessageDataConfig, ZQCBaseMessageDataConfig, forumGroupListItem)
};
