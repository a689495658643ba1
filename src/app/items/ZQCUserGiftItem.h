#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// One kind of gift a user received.
class ZQCUserGiftItem : public ZQCBaseItem {
public:
    ZQCUserGiftItem() {
        addMappingRules({
            {"icon", "icon"},
            {"num", "num"},
        });
    }

    std::optional<std::string> icon;
    std::optional<std::string> num;

    BASE_OBJECT(ZQCUserGiftItem, ZQCBaseItem, icon, num)
};
