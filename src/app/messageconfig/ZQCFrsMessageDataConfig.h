/*
 * Describes the forum page by name and carries an animation flag of its own beside the base's
 * pushAnimated.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open the forum page, sent with kOpenCommand.
class ZQCFrsMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000001;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    static std::shared_ptr<ZQCFrsMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::optional<std::string> forumName, std::optional<std::string> stType,
                                  bool animated);

    std::optional<std::string> forumName;
    std::optional<std::string> stType;
    // Separate from pushAnimated and with the opposite default: an untouched object has animated
    // false and pushAnimated true. A sender that wants to change pushAnimated sets it after
    // building.
    bool animated = false;

    BASE_OBJECT(ZQCFrsMessageDataConfig, ZQCBaseMessageDataConfig, forumName, stType, animated)
};
