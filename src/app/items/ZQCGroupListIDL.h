#pragma once

#include "app/items/ZQCIMGroupListItem.h"
#include "app/items/ZQCIMGroupPermItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// The groups of a forum (only groupList and groupPerm) or of a user.
class ZQCGroupListIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<base::Array> groupList;
    std::shared_ptr<base::Array> commonGroupList;
    std::shared_ptr<ZQCIMGroupPermItem> groupPerm;
    std::optional<std::string> groupNum;
    std::optional<std::string> commonGroupNum;

    BASE_MAPPING_RULES({
        {"groupList", "groups", &ZQCIMGroupListItem::staticClassInfo},
        {"commonGroupList", "commonGroups", &ZQCIMGroupListItem::staticClassInfo},
        {"groupPerm", "groupPerm"},
        {"groupNum", "groupnum"},
        {"commonGroupNum", "commongroupnum"},
    })
    BASE_OBJECT(ZQCGroupListIDL, ZQCIMBaseMessageItem, groupList, commonGroupList, groupPerm, groupNum, commonGroupNum)
};
