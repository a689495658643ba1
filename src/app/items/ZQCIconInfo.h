#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// An icon shown beside a user's name.
class ZQCIconInfo : public ZQCBaseItem {
public:
    std::optional<std::string> icon;

    BASE_MAPPING_RULES({
        {"icon", "icon"},
    })
    BASE_OBJECT(ZQCIconInfo, ZQCBaseItem, icon)
};
