/*
 * Declares the parameter object that tells the gift list whose gifts to show and how to name that
 * user.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open a user's received gifts, sent with kOpenCommand.
class ZQCPersonalGiftListMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    // Equal to the command in this class's row of the ZQCScreenCommands table.
    static constexpr int64_t kOpenCommand = 3000010;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // Adds a four-argument overload beside the inherited ones that the using line keeps visible.
    static std::shared_ptr<ZQCPersonalGiftListMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::optional<std::string> uid, std::optional<std::string> userName,
                                  std::optional<std::string> sexTitle);

    // Each text may be nullopt, which a reader can tell apart from an empty string.
    std::optional<std::string> uid;
    std::optional<std::string> userName;
    std::optional<std::string> sexTitle;

    BASE_OBJECT(ZQCPersonalGiftListMessageDataConfig, ZQCBaseMessageDataConfig, uid, userName, sexTitle)
};
