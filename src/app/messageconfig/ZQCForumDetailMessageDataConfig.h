/*
 * Lets a forum profile be opened with an ID, a name and a type number, and leaves it to the screen
 * to cope when the texts are absent.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open a forum profile, sent with kOpenCommand.
class ZQCForumDetailMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000023;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // This overload would hide the base operation of the same name without the using-declaration;
    // dropping that would break calls that pass the stack alone.
    static std::shared_ptr<ZQCForumDetailMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::optional<std::string> forumId, std::optional<std::string> forumName,
                                  int64_t forumDetailType);

    std::optional<std::string> forumId;
    std::optional<std::string> forumName;
    int64_t forumDetailType = 0;

    BASE_OBJECT(ZQCForumDetailMessageDataConfig, ZQCBaseMessageDataConfig, forumId, forumName, forumDetailType)
};
