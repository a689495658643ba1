#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// One activity attached to a thread: a lottery ("1") or a picture show
// ("2"), open while its status is "1" or "2".
class ZQCActivityItem : public ZQCBaseItem {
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
    BASE_OBJECT(ZQCActivityItem, ZQCBaseItem, activityType, status, beginTime, endTime, url, totalNum)
};
