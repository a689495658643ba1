/*
 * Maps one forum's record and serves as the element class of ZQCRecommendBarItem's list.
 */
#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// One recommended forum of the forum square's recommendation block.
class ZQCRecommendForumItem : public ZQCBaseItem {
public:
    std::optional<std::string> forumName;
    std::optional<std::string> avatar;
    std::optional<std::string> slogan;
    std::optional<std::string> forumId;
    // A number, whereas threadCount below is a text; code that compares or formats the two
    // together has to convert one of them first.
    std::optional<base::Number> memberCount;
    std::optional<std::string> threadCount;

    BASE_MAPPING_RULES({
        {"forumName", "forum_name"},
        {"avatar", "avatar"},
        {"slogan", "slogan"},
        {"forumId", "forum_id"},
        {"memberCount", "member_count"},
        {"threadCount", "thread_count"},
    })
    BASE_OBJECT(ZQCRecommendForumItem, ZQCBaseItem, forumName, avatar, slogan, forumId, memberCount, threadCount)
};
