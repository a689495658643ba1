#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The append-content state of a thread's first floor.
class ZQCPBAddPostItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> createTime;
    std::optional<std::string> postID;
    std::optional<std::string> alreadyCount;
    std::optional<std::string> totalCount;
    std::optional<std::string> lastAdditionContent;
    std::optional<std::string> lastAdditionTime;
    std::optional<std::string> warnMsg;

    BASE_MAPPING_RULES({
        {"createTime", "create_time"},
        {"postID", "post_id"},
        {"alreadyCount", "already_count"},
        {"totalCount", "total_count"},
        {"lastAdditionContent", "last_addition_content"},
        {"lastAdditionTime", "last_addition_time"},
        {"warnMsg", "warn_msg"},
    })
    BASE_OBJECT(ZQCPBAddPostItem, ZQCIMBaseMessageItem, createTime, postID, alreadyCount, totalCount,
                lastAdditionContent, lastAdditionTime, warnMsg)
};
