/*
 * Adds a friend request's five values to the base parameters: three optional texts, a number and a
 * flag.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open a friend request, sent with kOpenCommand.
class ZQCFriendApplyMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000017;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // The order mixes types: friendUId, then the number, then message, the flag and last stType.
    // Pass std::nullopt for a text to leave it out, for example when there is no message.
    static std::shared_ptr<ZQCFriendApplyMessageDataConfig> buildWithNavigationController(
        const std::shared_ptr<ui::NavigationController>& navigation, std::optional<std::string> friendUId,
        int64_t sourceType, std::optional<std::string> message, bool isNewVersion, std::optional<std::string> stType);

    std::optional<std::string> friendUId;
    int64_t sourceType = 0;
    std::optional<std::string> message;
    bool isNewVersion = false;
    std::optional<std::string> stType;

    BASE_OBJECT(ZQCFriendApplyMessageDataConfig, ZQCBaseMessageDataConfig, friendUId, sourceType, message, isNewVersion,
                stType)
};
