#pragma once

#include "app/items/ZQCTableViewItem.h"

#include <optional>
#include <string>

// A sub-category of the forum directory.
class ZQCForumCategorySubtitleItem : public ZQCTableViewItem {
public:
    std::optional<std::string> menuID;
    std::optional<std::string> menuName;
    std::optional<std::string> menuType;

    BASE_MAPPING_RULES({
        {"menuID", "menu_id"},
        {"menuName", "menu_name"},
        {"menuType", "menu_type"},
    })
    BASE_OBJECT(ZQCForumCategorySubtitleItem, ZQCTableViewItem, menuID, menuName, menuType)
};
