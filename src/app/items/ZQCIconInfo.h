#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// An icon shown beside a user's name.
class ZQCIconInfo : public ZQCBaseItem {
public:
    ZQCIconInfo() { addMappingRuleProperty("icon", "icon"); }

    std::optional<std::string> icon;

    BASE_OBJECT(ZQCIconInfo, ZQCBaseItem, icon)
};
