#pragma once

#include "app/items/ZQCForumCategorySubtitleItem.h"
#include "app/items/ZQCTableViewItem.h"

#include <memory>
#include <optional>
#include <string>

// A first-level category of the forum directory.
class ZQCForumCategoryItem : public ZQCTableViewItem {
public:
    std::optional<std::string> menuID;
    std::optional<std::string> menuName;
    std::optional<std::string> menuType;
    std::optional<std::string> menuLevel;
    std::optional<std::string> defaultLogoUrl;
    std::shared_ptr<base::Array> childMenuList;

    BASE_MAPPING_RULES({
        {"menuID", "menu_id"},
        {"menuName", "menu_name"},
        {"menuType", "menu_type"},
        {"menuLevel", "menu_level"},
        {"defaultLogoUrl", "default_logo_url"},
        {"childMenuList", "child_menu_list", &ZQCForumCategorySubtitleItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCForumCategoryItem, ZQCTableViewItem, menuID, menuName, menuType, menuLevel, defaultLogoUrl,
                childMenuList)
};
