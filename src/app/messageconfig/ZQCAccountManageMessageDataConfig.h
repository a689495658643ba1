#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCAccountManageDelegate;

// The parameters that open the account management, sent with kOpenCommand.
class ZQCAccountManageMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000019;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    static std::shared_ptr<ZQCAccountManageMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::weak_ptr<ZQCAccountManageDelegate> delegate);

    std::weak_ptr<ZQCAccountManageDelegate> delegate; // not kept alive by the object

    BASE_OBJECT(ZQCAccountManageMessageDataConfig, ZQCBaseMessageDataConfig)
};
