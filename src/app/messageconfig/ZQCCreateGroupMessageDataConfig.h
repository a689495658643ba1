/*
 * Hands the create-group flow its start item on top of the base parameters.
 */
#pragma once

#include "app/items/ZQCCreateGroupFlowStartItem.h"
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open the create-group flow, sent with kOpenCommand.
class ZQCCreateGroupMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000040;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // Takes two arguments; a call with the stack alone picks the inherited operation and returns a
    // base object without a startItem.
    static std::shared_ptr<ZQCCreateGroupMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::shared_ptr<ZQCCreateGroupFlowStartItem> startItem);

    // Null unless the sender gave an item; the object keeps the item alive.
    std::shared_ptr<ZQCCreateGroupFlowStartItem> startItem;

    BASE_OBJECT(ZQCCreateGroupMessageDataConfig, ZQCBaseMessageDataConfig)
};
