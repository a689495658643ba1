/*
 * Adds one number, the source, to the base parameters for opening the emoticon shop.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open the emoticon shop, sent with kOpenCommand.
class ZQCEmoticonShopMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000013;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    static std::shared_ptr<ZQCEmoticonShopMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation, int64_t source);

    // Starts at 0, so an object made without the build operation can't be told from one built with
    // source 0.
    int64_t source = 0;

    BASE_OBJECT(ZQCEmoticonShopMessageDataConfig, ZQCBaseMessageDataConfig, source)
};
