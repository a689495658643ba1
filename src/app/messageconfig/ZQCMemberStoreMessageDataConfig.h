/*
 * Adds two optional texts and an entry number to the base parameters for the member store.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open the member store, sent with kOpenCommand.
class ZQCMemberStoreMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000018;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // stType and stParam could be exchanged without a compile error. With the stack alone, the
    // base operation is chosen and the result has none of the three fields.
    static std::shared_ptr<ZQCMemberStoreMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::optional<std::string> stType, std::optional<std::string> stParam,
                                  int64_t enterType);

    std::optional<std::string> stType;
    std::optional<std::string> stParam;
    int64_t enterType = 0;

    BASE_OBJECT(ZQCMemberStoreMessageDataConfig, ZQCBaseMessageDataConfig, stType, stParam, enterType)
};
