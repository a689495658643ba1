#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// One kind of gift a user received.
class ZQCUserGiftItem : public ZQCBaseItem {
public:
    std::optional<std::string> icon;
    std::optional<std::string> num;

    BASE_MAPPING_RULES({
        {"icon", "icon"},
        {"num", "num"},
    })
    BASE_OBJECT(ZQCUserGiftItem, ZQCBaseItem, icon, num)
};
