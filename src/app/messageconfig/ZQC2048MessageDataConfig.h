/*
 * Declares the message that carries a forum and a promotion item to the 2048 game.
 */
#pragma once

#include "app/items/ZQCPromotionItem.h"
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open the 2048 game, sent with kOpenCommand.
class ZQC2048MessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000029;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // The using line above keeps the base's one-argument form visible beside this one. That form,
    // even when called through this class, returns a plain base config without the fields below.
    static std::shared_ptr<ZQC2048MessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::optional<std::string> forumId, std::optional<std::string> forumName,
                                  std::shared_ptr<ZQCPromotionItem> promotionItem);

    std::optional<std::string> forumId;
    std::optional<std::string> forumName;
    std::shared_ptr<ZQCPromotionItem> promotionItem;

    BASE_OBJECT(ZQC2048MessageDataConfig, ZQCBaseMessageDataConfig, forumId, forumName, promotionItem)
};
