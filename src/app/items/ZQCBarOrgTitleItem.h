#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One level of a forum: its number, the title the forum gives it and the
// experience it needs.
class ZQCBarOrgTitleItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> level;
    std::optional<std::string> titleStr;
    std::optional<std::string> experience;

    BASE_MAPPING_RULES({
        {"level", "id"},
        {"titleStr", "name"},
        {"experience", "score"},
    })
    BASE_OBJECT(ZQCBarOrgTitleItem, ZQCIMBaseMessageItem, level, titleStr, experience)
};
