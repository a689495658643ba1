#pragma once

#include "app/items/ZQCIMGroupUserPermission.h"
#include "app/items/ZQCIMUserShowInfo.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// The sender or receiver of a chat message, or a member of a group or room.
class ZQCIMMsgUserItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> userId;
    std::optional<std::string> userName;
    std::optional<std::string> portrait;
    std::optional<std::string> sex;
    std::optional<std::string> userDistance;
    std::optional<std::string> nickName;
    std::optional<std::string> position;
    std::optional<std::string> lng;
    std::optional<std::string> lat;
    std::optional<std::string> inTime;
    std::optional<std::string> loginTime;
    std::optional<std::string> lastReplyTime;
    std::optional<std::string> sysGroupId;
    std::shared_ptr<ZQCIMGroupUserPermission> permission;
    std::optional<std::string> userType;
    std::shared_ptr<base::Array> zshowIcon;

    BASE_MAPPING_RULES({
        {"userId", "userId"},
        {"userName", "userName"},
        {"portrait", "portrait"},
        {"sex", "sex"},
        {"userDistance", "userDistance"},
        {"nickName", "nickName"},
        {"position", "position"},
        {"lng", "lng"},
        {"lat", "lat"},
        {"inTime", "inTime"},
        {"loginTime", "loginTime"},
        {"lastReplyTime", "lastReplyTime"},
        {"sysGroupId", "sysGroupId"},
        {"permission", "permission"},
        {"userType", "userType"},
        {"zshowIcon", "zshowIcon", &ZQCIMUserShowInfo::staticClassInfo},
    })
    BASE_OBJECT(ZQCIMMsgUserItem, ZQCIMBaseMessageItem, userId, userName, portrait, sex, userDistance, nickName,
                position, lng, lat, inTime, loginTime, lastReplyTime, sysGroupId, permission, userType, zshowIcon)
};
