#pragma once

#include "app/items/ZQCIMGroupUserPermission.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One member in the member list of a group.
class ZQCIMGroupUserListItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> userId;
    std::optional<std::string> userName;
    std::optional<std::string> nickName;
    std::optional<std::string> portrait;
    std::optional<std::string> sex;
    std::optional<std::string> position;
    std::optional<std::string> lng;
    std::optional<std::string> lat;
    std::optional<std::string> inTime;
    std::optional<std::string> loginTime;
    std::optional<std::string> lastReplyTime;
    std::shared_ptr<ZQCIMGroupUserPermission> permission;
    uint64_t itemSeparatorLocation = 0;
    // Ticked in a multi-selection of members.
    bool isChecked = false;

    BASE_MAPPING_RULES({
        {"userId", "userId"},
        {"userName", "userName"},
        {"nickName", "nickName"},
        {"portrait", "portrait"},
        {"sex", "sex"},
        {"position", "position"},
        {"lng", "lng"},
        {"lat", "lat"},
        {"inTime", "inTime"},
        {"loginTime", "loginTime"},
        {"lastReplyTime", "lastReplyTime"},
        {"permission", "permission"},
    })
    BASE_OBJECT(ZQCIMGroupUserListItem, ZQCIMBaseMessageItem, userId, userName, nickName, portrait, sex, position, lng,
                lat, inTime, loginTime, lastReplyTime, permission, itemSeparatorLocation, isChecked)
};
