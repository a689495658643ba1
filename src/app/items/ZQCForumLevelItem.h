#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One level title of a forum.
class ZQCForumLevelItem : public ZQCIMBaseMessageItem {
public:
    ZQCForumLevelItem() {
        addMappingRules({
            {"levelId", "id"},
            {"levelName", "name"},
        });
    }

    std::optional<std::string> levelId;
    std::optional<std::string> levelName;

    BASE_OBJECT(ZQCForumLevelItem, ZQCIMBaseMessageItem, levelId, levelName)
};
