/*
 * Adds one 32-bit type number to the base parameters for the messages.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open the messages, sent with kOpenCommand.
class ZQCMessageMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000030;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    static std::shared_ptr<ZQCMessageMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation, int32_t type);

    // 0 by default, and 0 can also be passed by a sender, so it doesn't show whether a type was
    // chosen.
    int32_t type = 0;

    BASE_OBJECT(ZQCMessageMessageDataConfig, ZQCBaseMessageDataConfig, type)
};
