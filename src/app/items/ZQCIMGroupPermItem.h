#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// What chat groups the reader may create: normal (a forum's, type 3),
// official (a forum's official group, type 4) and personal (type 2). Flags
// are "1" or "0"; counts say how many more of each may be made.
class ZQCIMGroupPermItem : public ZQCIMBaseMessageItem {
public:
    // The reader manages the forum and chooses between normal and official.
    std::optional<std::string> isForumOwner;
    std::optional<std::string> canCreateNormalGroup;
    std::optional<std::string> canCreateOfficalGroup;
    std::optional<std::string> canCreatePersonalGroup;
    std::optional<std::string> createNormalGroupTip;
    std::optional<std::string> createOfficalGroupTip;
    std::optional<std::string> createPersonalGroupTip;
    std::optional<base::Number> canCreateNormalNum;
    std::optional<base::Number> canCreateOfficialNum;
    std::optional<base::Number> canCreatePersonalNum;

    BASE_MAPPING_RULES({
        {"isForumOwner", "isForumManager"},
        {"canCreateNormalGroup", "canCreateNormal"},
        {"canCreateOfficalGroup", "canCreateOfficial"},
        {"canCreatePersonalGroup", "canCreatePersonal"},
        {"createNormalGroupTip", "createNormalTip"},
        {"createOfficalGroupTip", "createOfficialTip"},
        {"createPersonalGroupTip", "createPersonalTip"},
        {"canCreateNormalNum", "canCreateNormalNum"},
        {"canCreateOfficialNum", "canCreateOfficialNum"},
        {"canCreatePersonalNum", "canCreatePersonalNum"},
    })
    BASE_OBJECT(ZQCIMGroupPermItem, ZQCIMBaseMessageItem, isForumOwner, canCreateNormalGroup, canCreateOfficalGroup,
                canCreatePersonalGroup, createNormalGroupTip, createOfficalGroupTip, createPersonalGroupTip,
                canCreateNormalNum, canCreateOfficialNum, canCreatePersonalNum)
};
