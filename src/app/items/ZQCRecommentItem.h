/*
 * Reads the same seven keys as ZQCRecommendItem, also as optional texts, but keeps the key names
 * as member names. Neither class derives from the other, so an object of one cannot stand in for
 * the other, and a new key has to be added to each class that needs it.
 */
#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// The recommended forum's record under its JSON names; the recommended block
// reads ZQCRecommendItem.
class ZQCRecommentItem : public ZQCBaseItem {
public:
    std::optional<std::string> avatar;
    std::optional<std::string> forum_id;
    std::optional<std::string> forum_name;
    std::optional<std::string> is_like;
    std::optional<std::string> member_count;
    std::optional<std::string> post_num;
    std::optional<std::string> reason;

    BASE_MAPPING_RULES({
        {"avatar", "avatar"},
        {"forum_id", "forum_id"},
        {"forum_name", "forum_name"},
        {"is_like", "is_like"},
        {"member_count", "member_count"},
        {"post_num", "post_num"},
        {"reason", "reason"},
    })
    BASE_OBJECT(ZQCRecommentItem, ZQCBaseItem, avatar, forum_id, forum_name, is_like, member_count, post_num, reason)
};
