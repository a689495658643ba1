#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The forum's service-account entry.
class ZQCGconAccountItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> hasAccount;
    std::optional<std::string> menuName;

    BASE_MAPPING_RULES({
        {"hasAccount", "has_account"},
        {"menuName", "menu_name"},
    })
    BASE_OBJECT(ZQCGconAccountItem, ZQCIMBaseMessageItem, hasAccount, menuName)
};
