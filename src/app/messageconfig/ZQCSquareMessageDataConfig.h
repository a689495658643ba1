#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

// The forum square's parameters; the forum square's command travels with a
// plain base object, so none is sent with it.
class ZQCSquareMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    // Its own: unlike the inherited one it makes a ZQCSquareMessageDataConfig.
    static std::shared_ptr<ZQCSquareMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation);

    BASE_OBJECT(ZQCSquareMessageDataConfig, ZQCBaseMessageDataConfig)
};
