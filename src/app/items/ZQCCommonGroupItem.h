/*
 * Holds a forum's group count and the flag for hiding recommended groups, both as text.
 */
#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// A forum's entry to its chat groups.
class ZQCCommonGroupItem : public ZQCIMBaseMessageItem {
public:
    // Nullopt means the reply said nothing, which differs from a "0" it sent.
    std::optional<std::string> hideRecommendGroup;
    std::optional<std::string> groupCount;

    BASE_MAPPING_RULES({
        {"hideRecommendGroup", "hide_recommend_group"},
        {"groupCount", "group_count"},
    })
    BASE_OBJECT(ZQCCommonGroupItem, ZQCIMBaseMessageItem, hideRecommendGroup, groupCount)
};
