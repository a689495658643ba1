#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// One chat group of a user.
class ZQCUserGroupItem : public ZQCBaseItem {
public:
    std::optional<std::string> groupID;
    std::optional<std::string> groupName;
    std::optional<std::string> groupPortrait;

    BASE_MAPPING_RULES({
        {"groupID", "group_id"},
        {"groupName", "group_name"},
        {"groupPortrait", "portrait"},
    })
    BASE_OBJECT(ZQCUserGroupItem, ZQCBaseItem, groupID, groupName, groupPortrait)
};
