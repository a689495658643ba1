#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// A user's rights in a group, each a flag as decimal text.
class ZQCIMGroupUserPermission : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> isGroupOwner;
    std::optional<std::string> isGroupManager;

    BASE_MAPPING_RULES({
        {"isGroupOwner", "isGroupOwner"},
        {"isGroupManager", "isGroupManager"},
    })
    BASE_OBJECT(ZQCIMGroupUserPermission, ZQCIMBaseMessageItem, isGroupOwner, isGroupManager)
};
