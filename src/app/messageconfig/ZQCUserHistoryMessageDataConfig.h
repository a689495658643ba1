/*
 * Declares the parameter object that narrows the browsing history by date and forum and records
 * its source.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open the browsing history, sent with kOpenCommand.
class ZQCUserHistoryMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    // Matches this class's row in ZQCScreenCommands; a change here needs one there.
    static constexpr int64_t kOpenCommand = 3000005;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    static std::shared_ptr<ZQCUserHistoryMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation, int64_t dateFilter,
                                  std::optional<std::string> forumName, int64_t sourceType);

    // Both numbers are 0 in an object made without the builder.
    int64_t dateFilter = 0;
    std::optional<std::string> forumName;
    int64_t sourceType = 0;

    BASE_OBJECT(ZQCUserHistoryMessageDataConfig, ZQCBaseMessageDataConfig, dateFilter, forumName, sourceType)
};
