#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// Distance and last-seen time of another user.
class ZQCUserDistanceItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> distance;
    // Seconds since 1970, as text.
    std::optional<std::string> time;

    std::optional<std::string> displayDistanceString() const { return distance; }
    // The relative time text of `time` ("3分钟前").
    std::string displayTimeString() const;

    BASE_MAPPING_RULES({
        {"distance", "distance"},
        {"time", "time"},
    })
    BASE_OBJECT(ZQCUserDistanceItem, ZQCIMBaseMessageItem, distance, time)
};
