#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// A forum offered to a new user.
class ZQCNewUserRecommendForumsItem : public ZQCBaseItem {
public:
    std::optional<std::string> forumId;
    std::optional<std::string> barName;
    std::optional<std::string> fellowNum;
    std::optional<std::string> barIconUrl;

    BASE_MAPPING_RULES({
        {"forumId", "forum_id"},
        {"barName", "forum_name"},
        {"fellowNum", "member_count"},
        {"barIconUrl", "avatar"},
    })
    BASE_OBJECT(ZQCNewUserRecommendForumsItem, ZQCBaseItem, forumId, barName, fellowNum, barIconUrl)
};
