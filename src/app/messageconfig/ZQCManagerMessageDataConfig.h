/*
 * Adds a dictionary and a type number of its own to the base parameters for the ban-user page.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open the forum managers' ban-user page, sent with kOpenCommand.
class ZQCManagerMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000027;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    static std::shared_ptr<ZQCManagerMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::shared_ptr<base::Dictionary> info, int64_t managerType);

    // Not the inherited dataInfo: the build operation fills this one and leaves dataInfo null, so
    // a reader has to look here.
    std::shared_ptr<base::Dictionary> info;
    int64_t managerType = 0;

    BASE_OBJECT(ZQCManagerMessageDataConfig, ZQCBaseMessageDataConfig, info, managerType)
};
