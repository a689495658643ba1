#pragma once

#include "app/items/ZQCBaseItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// The pages of the last nearby-groups search, as the device keeps them:
// the answers in arrival order (the first page first), when the record was
// started (seconds since 1970, "%f") and the position searched ("%f" each;
// unset in a record a further page started).
class ZQCNearbyGroupListIDLCache : public ZQCBaseItem {
public:
    std::shared_ptr<base::Array> nearbyGroupArray = base::Array::create();
    std::optional<std::string> time;
    std::optional<std::string> currentLng;
    std::optional<std::string> currentLat;

    BASE_OBJECT(ZQCNearbyGroupListIDLCache, ZQCBaseItem, nearbyGroupArray, time, currentLng, currentLat)
};
