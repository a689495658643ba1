#pragma once

#include "app/items/ZQCForumMenuItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// The menu of an official forum's chat with its version time.
class ZQCForumMenuIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> updateTime;
    // Non-zero when the forum's account has a menu.
    std::optional<std::string> hasMenu;
    std::shared_ptr<base::Array> parentMenu;

    BASE_MAPPING_RULES({
        {"updateTime", "update_time"},
        {"hasMenu", "has_menu"},
        {"parentMenu", "parent_menu", &ZQCForumMenuItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCForumMenuIDL, ZQCIMBaseMessageItem, updateTime, hasMenu, parentMenu)
};
