/*
 * Declares the parameter object that brings a forum's id to the sign calendar.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open the sign calendar, sent with kOpenCommand.
class ZQCSignCalendarMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    // Repeated as a literal in the ZQCScreenCommands table, so the two must change together.
    static constexpr int64_t kOpenCommand = 3000028;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // The using line keeps the inherited builders callable beside this overload.
    static std::shared_ptr<ZQCSignCalendarMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::optional<std::string> forumId);

    std::optional<std::string> forumId;

    BASE_OBJECT(ZQCSignCalendarMessageDataConfig, ZQCBaseMessageDataConfig, forumId)
};
