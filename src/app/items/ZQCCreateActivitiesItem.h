#pragma once

#include "app/items/ZQCBaseItem.h"

#include <cstdint>
#include <optional>
#include <string>

// A group activity, as group management edits it and a chat message of a
// group activity carries it.
class ZQCCreateActivitiesItem : public ZQCBaseItem {
public:
    std::optional<std::string> groupId;
    std::optional<std::string> activityId;
    std::optional<std::string> gActivityTitle;
    std::optional<std::string> gActivityContent;
    std::optional<std::string> gActivityArea;
    std::optional<std::string> gActivityTime;
    std::optional<std::string> commitType;
    std::optional<std::string> createrPortrait;
    int32_t operateType = 0;

    BASE_OBJECT(ZQCCreateActivitiesItem, ZQCBaseItem, groupId, activityId, gActivityTitle, gActivityContent,
                gActivityArea, gActivityTime, commitType, createrPortrait, operateType)
};
