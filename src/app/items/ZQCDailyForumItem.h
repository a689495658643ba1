#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The forum of the day.
class ZQCDailyForumItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> forumId;
    std::optional<std::string> forumName;
    std::optional<std::string> avatar;
    std::optional<base::Number> starLevel;
    std::optional<std::string> recommendReason;
    std::optional<base::Number> memberCount;
    std::optional<base::Number> threadCount;

    BASE_MAPPING_RULES({
        {"forumId", "forum_id"},
        {"forumName", "forum_name"},
        {"avatar", "avatar"},
        {"starLevel", "star_level"},
        {"recommendReason", "recommend_reason"},
        {"memberCount", "member_count"},
        {"threadCount", "thread_count"},
    })
    BASE_OBJECT(ZQCDailyForumItem, ZQCIMBaseMessageItem, forumId, forumName, avatar, starLevel, recommendReason,
                memberCount, threadCount)
};
