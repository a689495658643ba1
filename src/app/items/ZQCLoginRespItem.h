#pragma once

#include "app/items/ZQCAccountRespItemBase.h"
#include "app/items/ZQCAntiCheatingItem.h"
#include "app/items/ZQCLoginRespUserItem.h"

#include <memory>

// The answer of "/c/s/login".
class ZQCLoginRespItem : public ZQCAccountRespItemBase {
public:
    std::shared_ptr<ZQCAntiCheatingItem> antiCheatItem;
    std::shared_ptr<ZQCLoginRespUserItem> userInfo;

    BASE_MAPPING_RULES({
        {"antiCheatItem", "anti"},
        {"userInfo", "user"},
    })
    BASE_OBJECT(ZQCLoginRespItem, ZQCAccountRespItemBase, antiCheatItem, userInfo)
};
