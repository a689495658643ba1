/*
 * Reads the team from bawu_team_list inside bawu_team_info and makes each dictionary there a
 * group, whose own rules then build its managers.
 */
#pragma once

#include "app/items/ZQCBarOrgManagerGroupList.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>

// A forum's manager team, one group per role.
class ZQCBarOrgManagerListItem : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<base::Array> bawuTeamInfo;

    BASE_MAPPING_RULES({
        {"bawuTeamInfo", "bawu_team_info/bawu_team_list", &ZQCBarOrgManagerGroupList::staticClassInfo},
    })
    BASE_OBJECT(ZQCBarOrgManagerListItem, ZQCIMBaseMessageItem, bawuTeamInfo)
};
