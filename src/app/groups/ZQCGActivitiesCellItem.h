#pragma once

#include "app/items/ZQCIMGroupResultItems.h"

#include "platform/base/ClassInfo.h"

#include <cstdint>
#include <memory>

// One row of the activity detail; every row holds the same activity.
class ZQCGActivitiesCellItem : public base::Object {
public:
    static constexpr int32_t kTitle = 1;
    static constexpr int32_t kTime = 2;
    static constexpr int32_t kPlace = 3;
    static constexpr int32_t kDescription = 4;

    int32_t itemType = 0;
    std::shared_ptr<ZQCGroupActiVitiesDetailItem> activitiesItem;

    BASE_OBJECT(ZQCGActivitiesCellItem, base::Object, itemType)
};
