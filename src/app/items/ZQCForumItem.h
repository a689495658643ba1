#pragma once

#include "app/items/ZQCTableViewItem.h"

#include <cstdint>
#include <optional>
#include <string>

// A forum in the directory's lists and the square's interest forums.
class ZQCForumItem : public ZQCTableViewItem {
public:
    std::optional<std::string> forumName;
    std::optional<std::string> forumID;
    std::optional<std::string> avatarURLAddress;
    std::optional<std::string> slogan;
    std::optional<std::string> memberCount;
    std::optional<std::string> threadCount;
    std::optional<std::string> like;
    // Places the forum rose in the ranking.
    std::optional<std::string> rising;
    // 1-based row in a ranked list, set by the list screen.
    int32_t ranking = 0;
    // Set once the user liked the forum from the interest-forum view.
    bool isFocus = false;

    BASE_MAPPING_RULES({
        {"forumName", "forum_name"},
        {"forumID", "forum_id"},
        {"avatarURLAddress", "avatar"},
        {"slogan", "slogan"},
        {"memberCount", "member_count"},
        {"threadCount", "thread_count"},
        {"like", "is_like"},
        {"rising", "mbr_inter_rank"},
    })
    BASE_OBJECT(ZQCForumItem, ZQCTableViewItem, forumName, forumID, avatarURLAddress, slogan, memberCount, threadCount,
                like, rising, ranking, isFocus)
};
