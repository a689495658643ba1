/*
 * Declares the parameter object that says which browsing setting to choose.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open a browsing-setting choice, sent with kOpenCommand.
class ZQCSettingBrowseSelectMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    // Has to agree with this class's row in ZQCScreenCommands.
    static constexpr int64_t kOpenCommand = 3000031;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    static std::shared_ptr<ZQCSettingBrowseSelectMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation, int32_t category,
                                  bool shouldAutoReturnWhenSeleted);

    int32_t category = 0;
    // Off unless the builder is told otherwise. The builder and the BASE_OBJECT list use this
    // exact spelling, so a rename has to cover them too.
    bool shouldAutoReturnWhenSeleted = false;

    BASE_OBJECT(ZQCSettingBrowseSelectMessageDataConfig, ZQCBaseMessageDataConfig, category,
                shouldAutoReturnWhenSeleted)
};
