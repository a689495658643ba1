#pragma once

#include "app/items/ZQCBarOrgTitleItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// A forum's level titles and the user's own level there.
class ZQCBarOrgTitleListItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> levelName;
    std::optional<std::string> userLevel;
    // "1" when the user follows the forum.
    std::optional<std::string> isLike;
    std::shared_ptr<base::Array> levelInfo;

    BASE_MAPPING_RULES({
        {"levelName", "level_name"},
        {"userLevel", "user_level"},
        {"isLike", "is_like"},
        {"levelInfo", "level_info", &ZQCBarOrgTitleItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCBarOrgTitleListItem, ZQCIMBaseMessageItem, levelName, userLevel, isLike, levelInfo)
};
