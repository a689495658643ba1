#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One level title of a forum.
class ZQCForumLevelItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> levelId;
    std::optional<std::string> levelName;

    BASE_MAPPING_RULES({
        {"levelId", "id"},
        {"levelName", "name"},
    })
    BASE_OBJECT(ZQCForumLevelItem, ZQCIMBaseMessageItem, levelId, levelName)
};
