#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The answer of the mute check: "1" when the asking user mutes the other.
class ZQCUserMuteCheckIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> isMute;

    BASE_MAPPING_RULES({
        {"isMute", "is_mute"},
    })
    BASE_OBJECT(ZQCUserMuteCheckIDL, ZQCIMBaseMessageItem, isMute)
};
