#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The category tag of a forum.
class ZQCCommonTagInfoItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> forumId;
    std::optional<std::string> tagId;
    std::optional<std::string> tagName;
    std::optional<std::string> color;
    std::optional<std::string> hotValue;
    std::optional<std::string> tagType;
    std::optional<std::string> tagLevel;
    std::optional<std::string> influence;
    std::optional<std::string> relationWeight;
    std::optional<std::string> opTime;

    BASE_MAPPING_RULES({
        {"forumId", "forum_id"},
        {"tagId", "tag_id"},
        {"tagName", "tag_name"},
        {"color", "color"},
        {"hotValue", "hot_value"},
        {"tagType", "tag_type"},
        {"tagLevel", "tag_level"},
        {"influence", "influence"},
        {"relationWeight", "relation_weight"},
        {"opTime", "op_time"},
    })
    BASE_OBJECT(ZQCCommonTagInfoItem, ZQCIMBaseMessageItem, forumId, tagId, tagName, color, hotValue, tagType, tagLevel,
                influence, relationWeight, opTime)
};
