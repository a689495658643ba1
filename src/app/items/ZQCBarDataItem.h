/*
 * Carries a forum's identity and texts together with the user's standing in it, such as level and
 * scores. The mapping rules tie the members to reply fields, several of which are named
 * differently.
 */
#pragma once

#include "app/items/ZQCTableViewItem.h"

#include <optional>
#include <string>

// One forum of the user's liked-forums list.
class ZQCBarDataItem : public ZQCTableViewItem {
public:
    std::optional<std::string> barID;
    std::optional<std::string> barName;
    std::optional<std::string> desc;
    std::optional<std::string> avatar;
    // Optional, so an absent "is_like" stays distinct from 0.
    std::optional<base::Number> bIsLike;
    std::optional<std::string> uLevel;
    // Sent back with an unlike.
    std::optional<std::string> favoType;
    std::optional<base::Number> member_count;
    std::optional<std::string> slogan;
    std::optional<std::string> levelup_score;
    std::optional<std::string> curr_score;
    // Came from an official list; set by the model that merges pages.
    bool isOfficialForum = false;

    // The reply spells "cur_score" with one r, unlike the member. No rule names isOfficialForum,
    // so it starts false.
    BASE_MAPPING_RULES({
        {"barID", "id"},
        {"barName", "name"},
        {"desc", "desc"},
        {"avatar", "avatar"},
        {"bIsLike", "is_like"},
        {"uLevel", "level_id"},
        {"favoType", "favo_type"},
        {"member_count", "member_count"},
        {"slogan", "slogan"},
        {"levelup_score", "levelup_score"},
        {"curr_score", "cur_score"},
    })
    BASE_OBJECT(ZQCBarDataItem, ZQCTableViewItem, barID, barName, desc, avatar, bIsLike, uLevel, favoType, member_count,
                slogan, levelup_score, curr_score, isOfficialForum)
};
