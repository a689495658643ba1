/*
 * Adds one number, the notification type, to the base parameters for the reply and mention
 * notices.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open the reply and mention notices, sent with kOpenCommand.
class ZQCNewNotifyMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000006;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // A literal such as 1 converts to int64_t by itself; leaving the number out selects the base
    // operation instead.
    static std::shared_ptr<ZQCNewNotifyMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  int64_t notificationType);

    int64_t notificationType = 0;

    BASE_OBJECT(ZQCNewNotifyMessageDataConfig, ZQCBaseMessageDataConfig, notificationType)
};
