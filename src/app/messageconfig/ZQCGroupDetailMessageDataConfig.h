/*
 * Describes a group page by ID and name together with two 32-bit type numbers, on top of the base
 * parameters.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open a group page, sent with kOpenCommand.
class ZQCGroupDetailMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000038;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // groupDetailType comes before the texts and fromType after them; both are int32_t, so
    // exchanging them still compiles.
    static std::shared_ptr<ZQCGroupDetailMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation, int32_t groupDetailType,
                                  std::optional<std::string> groupId, std::optional<std::string> groupName,
                                  int32_t fromType);

    // 32 bits wide, unlike the int64_t type numbers of some sibling classes.
    int32_t groupDetailType = 0;
    std::optional<std::string> groupId;
    std::optional<std::string> groupName;
    int32_t fromType = 0;

    BASE_OBJECT(ZQCGroupDetailMessageDataConfig, ZQCBaseMessageDataConfig, groupDetailType, groupId, groupName,
                fromType)
};
