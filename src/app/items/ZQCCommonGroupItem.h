#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// A forum's entry to its chat groups.
class ZQCCommonGroupItem : public ZQCIMBaseMessageItem {
public:
    ZQCCommonGroupItem() {
        addMappingRules({
            {"hideRecommendGroup", "hide_recommend_group"},
            {"groupCount", "group_count"},
        });
    }

    std::optional<std::string> hideRecommendGroup;
    std::optional<std::string> groupCount;

    BASE_OBJECT(ZQCCommonGroupItem, ZQCIMBaseMessageItem, hideRecommendGroup, groupCount)
};
