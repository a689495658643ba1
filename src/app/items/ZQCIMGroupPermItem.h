#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// What groups the viewer may create, with counts and tips.
class ZQCIMGroupPermItem : public ZQCIMBaseMessageItem {
public:
    std::optional<base::Number> isForumOwner;
    std::optional<base::Number> canCreateNormalGroup;
    std::optional<base::Number> canCreateOfficalGroup;
    std::optional<base::Number> canCreatePersonalGroup;
    std::optional<std::string> createNormalGroupTip;
    std::optional<std::string> createOfficalGroupTip;
    std::optional<std::string> createPersonalGroupTip;
    std::optional<base::Number> canCreateNormalNum;
    std::optional<base::Number> canCreateOfficialNum;
    std::optional<base::Number> canCreatePersonalNum;

    BASE_OBJECT(ZQCIMGroupPermItem, ZQCIMBaseMessageItem, isForumOwner, canCreateNormalGroup, canCreateOfficalGroup,
                canCreatePersonalGroup, createNormalGroupTip, createOfficalGroupTip, createPersonalGroupTip,
                canCreateNormalNum, canCreateOfficialNum, canCreatePersonalNum)
};
