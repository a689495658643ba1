#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// The place at a position and the business zones around it, for a new group.
class ZQCQueryGroupPlaceItem : public ZQCIMBaseMessageItem {
public:
    // The place name.
    std::optional<std::string> position;
    // Names of the business zones near the place.
    std::shared_ptr<base::Array> business;
    // The zone the user picked; set by the group-creation screens.
    std::optional<std::string> currentBusinessZone;

    BASE_MAPPING_RULES({
        {"position", "position"},
        {"business", "business"},
    })
    BASE_OBJECT(ZQCQueryGroupPlaceItem, ZQCIMBaseMessageItem, position, business, currentBusinessZone)
};
