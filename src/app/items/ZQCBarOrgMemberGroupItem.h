#pragma once

#include "app/items/ZQCBarOrgMemberInfoItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// One member group of a forum with its members.
class ZQCBarOrgMemberGroupItem : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<base::Array> memberGroupList;
    std::optional<std::string> memberGroupNum;
    // Words joined by "_"; the second is the group's title.
    std::optional<std::string> memberGroupType;

    BASE_MAPPING_RULES({
        {"memberGroupList", "member_group_list", &ZQCBarOrgMemberInfoItem::staticClassInfo},
        {"memberGroupNum", "member_group_num"},
        {"memberGroupType", "member_group_type"},
    })
    BASE_OBJECT(ZQCBarOrgMemberGroupItem, ZQCIMBaseMessageItem, memberGroupList, memberGroupNum, memberGroupType)
};
