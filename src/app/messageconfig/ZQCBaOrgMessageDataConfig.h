#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters of the forum page (the fields the forum-page command reads); no command is sent with it.
class ZQCBaOrgMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    static std::shared_ptr<ZQCBaOrgMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::optional<std::string> forumName);

    std::optional<std::string> forumName;

    BASE_OBJECT(ZQCBaOrgMessageDataConfig, ZQCBaseMessageDataConfig, forumName)
};
