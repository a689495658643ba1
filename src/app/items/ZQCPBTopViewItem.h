#pragma once

#include "app/items/ZQCBaseItem.h"

#include <memory>
#include <optional>
#include <string>

// The author header of a floor, filled by the thread page.
class ZQCPBTopViewItem : public ZQCBaseItem {
public:
    std::optional<std::string> profile;
    std::shared_ptr<base::Array> zshowIcon;
    std::optional<std::string> nameShow;
    std::optional<std::string> time;
    std::optional<std::string> iUserLevel;
    std::optional<std::string> isManager;
    std::optional<std::string> managerType;
    std::optional<std::string> iUserGender;
    bool isFavoriate = false;
    std::optional<std::string> iFloorNum;
    bool isFloorOwner = false;
    std::shared_ptr<base::Array> userMedals;
    std::optional<std::string> forumOwnerType;
    bool currentUsrIsFloorOwner = false;
    bool isCurrentUserAuthor = false;

    BASE_OBJECT(ZQCPBTopViewItem, ZQCBaseItem, profile, zshowIcon, nameShow, time, iUserLevel, isManager, managerType,
                iUserGender, isFavoriate, iFloorNum, isFloorOwner, userMedals, forumOwnerType, currentUsrIsFloorOwner,
                isCurrentUserAuthor)
};
