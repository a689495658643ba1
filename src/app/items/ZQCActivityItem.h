#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One activity record of a thread.
class ZQCActivityItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> activityType;
    std::optional<std::string> status;
    std::optional<std::string> beginTime;
    std::optional<std::string> endTime;
    std::optional<std::string> url;
    std::optional<std::string> totalNum;

    BASE_MAPPING_RULES({
        {"activityType", "activity_type"},
        {"status", "status"},
        {"beginTime", "begin_time"},
        {"endTime", "end_time"},
        {"url", "url"},
        {"totalNum", "total_num"},
    })
    BASE_OBJECT(ZQCActivityItem, ZQCIMBaseMessageItem, activityType, status, beginTime, endTime, url, totalNum)
};
