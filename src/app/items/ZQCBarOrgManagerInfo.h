#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One manager of a forum with the role, picture, name and level there;
// numbers as their decimal text.
class ZQCBarOrgManagerInfo : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> roleName;
    std::optional<std::string> forumId;
    std::optional<std::string> portrait;
    std::optional<std::string> userID;
    std::optional<std::string> userName;
    std::optional<std::string> userLevel;
    std::optional<std::string> roleID;
    std::optional<std::string> levelName;

    // The synchronised big or small portrait host followed by the portrait.
    std::string uPhotoURL() const;
    std::string uSmallPhotoURL() const;

    BASE_MAPPING_RULES({
        {"roleName", "role_name"},
        {"forumId", "forum_id"},
        {"portrait", "portrait"},
        {"userID", "user_id"},
        {"userName", "user_name"},
        {"userLevel", "user_level"},
        {"roleID", "role_id"},
        {"levelName", "level_name"},
    })
    BASE_OBJECT(ZQCBarOrgManagerInfo, ZQCIMBaseMessageItem, roleName, forumId, portrait, userID, userName, userLevel,
                roleID, levelName)
};
