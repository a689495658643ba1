/*
 * Turns one role's entry of a reply into its name and a list of manager items, built from the
 * dictionaries under role_info.
 */
#pragma once

#include "app/items/ZQCBarOrgManagerInfo.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// The managers of a forum who hold one role.
class ZQCBarOrgManagerGroupList : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> roleName;
    // Not assigned at all if even one element of the reply's array is not a dictionary.
    std::shared_ptr<base::Array> roleInfoList;

    BASE_MAPPING_RULES({
        {"roleName", "role_name"},
        {"roleInfoList", "role_info", &ZQCBarOrgManagerInfo::staticClassInfo},
    })
    BASE_OBJECT(ZQCBarOrgManagerGroupList, ZQCIMBaseMessageItem, roleName, roleInfoList)
};
