#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One feed forum shown among a forum page's threads.
class ZQCFrsFeedForumItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> isLike;
    std::optional<std::string> memberCount;
    std::optional<std::string> postCount;
    // Why the forum is offered.
    std::optional<std::string> reason;
    std::optional<std::string> forumName;
    std::optional<std::string> position;
    std::optional<std::string> forumId;
    std::optional<std::string> avatar;

    BASE_MAPPING_RULES({
        {"isLike", "is_like"},
        {"memberCount", "member_count"},
        {"postCount", "post_num"},
        {"reason", "reason"},
        {"forumName", "forum_name"},
        {"position", "pos"},
        {"forumId", "forum_id"},
        {"avatar", "avatar"},
    })
    BASE_OBJECT(ZQCFrsFeedForumItem, ZQCIMBaseMessageItem, isLike, memberCount, postCount, reason, forumName, position,
                forumId, avatar)
};
