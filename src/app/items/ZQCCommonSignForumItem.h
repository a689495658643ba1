/*
 * Holds a forum's sign-in switches, directory names and four rankings. Each ranking is a nested
 * item with rules of its own, read from its own dictionary within the forum's.
 */
#pragma once

#include "app/items/ZQCCommonRankInfoItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// A forum's sign-in state with its rankings.
class ZQCCommonSignForumItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> isOn;
    std::optional<std::string> isFilter;
    // Each ranking pointer is null until its dictionary is read, so check each one separately.
    std::shared_ptr<ZQCCommonRankInfoItem> currentRankInfo;
    std::shared_ptr<ZQCCommonRankInfoItem> yesterdayRankInfo;
    std::shared_ptr<ZQCCommonRankInfoItem> weeklyRankInfo;
    std::optional<std::string> level1DirName;
    std::optional<std::string> level2DirName;
    std::shared_ptr<ZQCCommonRankInfoItem> monthlyRankInfo;
    std::optional<std::string> forumId;

    // The ranking rules name no class; the declared field type gives it. Nested paths start at the
    // nested dictionary: signRank of the weekly ranking is read from "weekly_rank_info", then
    // "sign_rank".
    BASE_MAPPING_RULES({
        {"isOn", "is_on"},
        {"isFilter", "is_filter"},
        {"currentRankInfo", "current_rank_info"},
        {"yesterdayRankInfo", "yesterday_rank_info"},
        {"weeklyRankInfo", "weekly_rank_info"},
        {"level1DirName", "level1_dir_name"},
        {"level2DirName", "level2_dir_name"},
        {"monthlyRankInfo", "monthly_rank_info"},
        {"forumId", "forum_id"},
    })
    BASE_OBJECT(ZQCCommonSignForumItem, ZQCIMBaseMessageItem, isOn, isFilter, currentRankInfo, yesterdayRankInfo,
                weeklyRankInfo, level1DirName, level2DirName, monthlyRankInfo, forumId)
};
