#pragma once

#include "platform/base/ClassInfo.h"

#include <cstdint>
#include <optional>
#include <string>

// One group activity as the form edits it and as "editgroupactivitiesSucuess"
// carries it. Every posted item names its group and activity (a deletion
// too), so a screen of another group or activity leaves it alone.
class ZQCCreateActivitiesItem : public base::Object {
public:
    static constexpr int32_t kCreated = 1;
    static constexpr int32_t kEdited = 2;
    static constexpr int32_t kDeleted = 3;

    std::optional<std::string> groupId;
    // "0" while creating.
    std::optional<std::string> activityId;
    std::optional<std::string> gActivityTitle;
    std::optional<std::string> gActivityContent;
    std::optional<std::string> gActivityArea;
    // Whole seconds since 1970, decimal.
    std::optional<std::string> gActivityTime;
    // "0" create, "1" edit.
    std::optional<std::string> commitType;
    int32_t operateType = 0;
    std::optional<std::string> createrPortrait;

    BASE_OBJECT(ZQCCreateActivitiesItem, base::Object, groupId, activityId, gActivityTitle, gActivityContent,
                gActivityArea, gActivityTime, commitType, operateType, createrPortrait)
};
