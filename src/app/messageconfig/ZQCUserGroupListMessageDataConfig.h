/*
 * Declares the parameter object that names a user and sets two switches for the group list.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open a user's groups, sent with kOpenCommand.
class ZQCUserGroupListMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    // The ZQCScreenCommands row for this class carries the same number.
    static constexpr int64_t kOpenCommand = 3000015;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // Both flags have to be passed, as the builder declares no default arguments.
    static std::shared_ptr<ZQCUserGroupListMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::optional<std::string> userID, std::optional<std::string> userSex,
                                  bool showCommonTab, bool isContactAccess);

    std::optional<std::string> userID;
    std::optional<std::string> userSex;
    // An object made without the builder starts with both flags off and no user.
    bool showCommonTab = false;
    bool isContactAccess = false;

    BASE_OBJECT(ZQCUserGroupListMessageDataConfig, ZQCBaseMessageDataConfig, userID, userSex, showCommonTab,
                isContactAccess)
};
