#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// A user who liked a post.
class ZQCFavorerItem : public ZQCBaseItem {
public:
    std::optional<std::string> uId;
    std::optional<std::string> uNameShow;
    std::optional<std::string> portrait;
    std::optional<base::Number> userType;
    std::optional<base::Number> verifyed;
    std::optional<base::Number> isFriend;
    std::optional<std::string> zanTime;

    BASE_MAPPING_RULES({
        {"uId", "id"},
        {"uNameShow", "name_show"},
        {"portrait", "portrait"},
        {"userType", "user_type"},
        {"verifyed", "is_verify"},
        {"isFriend", "is_friend"},
        {"zanTime", "zan_time"},
    })
    BASE_OBJECT(ZQCFavorerItem, ZQCBaseItem, uId, uNameShow, portrait, userType, verifyed, isFriend, zanTime)
};
