#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The reader's standing in a forum: follow state, level and experience.
class ZQCBarOrgMemberCurrentStatus : public ZQCIMBaseMessageItem {
public:
    // "1" when the reader follows the forum, "0" when not; the forum page
    // sets it when a follow changes.
    std::optional<std::string> isLike;
    std::optional<std::string> userLevel;
    std::optional<std::string> curScore;
    std::optional<std::string> levelName;
    // The experience the next level needs.
    std::optional<std::string> levelUpScore;

    BASE_MAPPING_RULES({
        {"isLike", "is_like"},
        {"userLevel", "user_level"},
        {"curScore", "cur_score"},
        {"levelName", "level_name"},
        {"levelUpScore", "levelup_score"},
    })
    BASE_OBJECT(ZQCBarOrgMemberCurrentStatus, ZQCIMBaseMessageItem, isLike, userLevel, curScore, levelName,
                levelUpScore)
};
