/*
 * Declares the parameter object that carries a user and a list type to the follows and fans
 * screen.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open a user's follows and fans, sent with kOpenCommand.
class ZQCPersonAttentionMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    // The row naming this class in ZQCScreenCommands holds the same number; change both together.
    static constexpr int64_t kOpenCommand = 3000008;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // Without the using line above, this overload would hide the inherited builders.
    static std::shared_ptr<ZQCPersonAttentionMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::optional<std::string> userId, std::optional<std::string> userSex, int32_t type);

    std::optional<std::string> userId;
    std::optional<std::string> userSex;
    int32_t type = 0;

    BASE_OBJECT(ZQCPersonAttentionMessageDataConfig, ZQCBaseMessageDataConfig, userId, userSex, type)
};
