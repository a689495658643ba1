#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// A user's paid membership.
class ZQCMemberInfo : public ZQCBaseItem {
public:
    std::optional<std::string> propsId;
    std::optional<std::string> endTime;
    std::optional<std::string> picURL;
    std::optional<std::string> expireRemind;

    BASE_MAPPING_RULES({
        {"propsId", "props_id"},
        {"endTime", "end_time"},
        {"picURL", "url"},
        {"expireRemind", "expire_remind"},
    })
    BASE_OBJECT(ZQCMemberInfo, ZQCBaseItem, propsId, endTime, picURL, expireRemind)
};
