/*
 * Maps a forum's record with its like state and a reason text, all seven members being optional
 * texts.
 */
#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// A forum recommended after the user liked a forum.
class ZQCRecommendItem : public ZQCBaseItem {
public:
    std::optional<std::string> forumId;
    std::optional<std::string> forumName;
    std::optional<std::string> avatar;
    std::optional<std::string> isLike;
    // A text here, though ZQCRecommendForumItem reads the same "member_count" key as a number, so
    // code shared between the two classes needs a conversion.
    std::optional<std::string> memberCount;
    std::optional<std::string> postNum;
    std::optional<std::string> reason;

    BASE_MAPPING_RULES({
        {"forumId", "forum_id"},
        {"forumName", "forum_name"},
        {"avatar", "avatar"},
        {"isLike", "is_like"},
        {"memberCount", "member_count"},
        {"postNum", "post_num"},
        {"reason", "reason"},
    })
    BASE_OBJECT(ZQCRecommendItem, ZQCBaseItem, forumId, forumName, avatar, isLike, memberCount, postNum, reason)
};
