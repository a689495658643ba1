/*
 * Holds a forum's sign-in figures for one period; the same class serves the current, yesterday,
 * weekly and monthly rankings.
 */
#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// A sign-in ranking of a forum for one period.
class ZQCCommonRankInfoItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> signCount;
    // The item does not record its period; only the field that holds it in the forum's item tells.
    std::optional<std::string> signRank;
    std::optional<std::string> memberCount;
    std::optional<std::string> dirRate;

    BASE_MAPPING_RULES({
        {"signCount", "sign_count"},
        {"signRank", "sign_rank"},
        {"memberCount", "member_count"},
        {"dirRate", "dir_rate"},
    })
    BASE_OBJECT(ZQCCommonRankInfoItem, ZQCIMBaseMessageItem, signCount, signRank, memberCount, dirRate)
};
