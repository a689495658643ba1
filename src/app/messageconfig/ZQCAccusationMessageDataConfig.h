/*
 * Declares the message that carries a report's parameters as one dictionary.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open the report of a post, sent with kOpenCommand.
class ZQCAccusationMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000033;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // The base's one-argument form stays callable through the using line, but it returns a plain
    // base config without paramDic.
    static std::shared_ptr<ZQCAccusationMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::shared_ptr<base::Dictionary> paramDic);

    std::shared_ptr<base::Dictionary> paramDic;

    BASE_OBJECT(ZQCAccusationMessageDataConfig, ZQCBaseMessageDataConfig, paramDic)
};
