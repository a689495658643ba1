#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCLocationItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// The places near a position (303017): the position's own address and the
// places, nearest first.
class ZQCLocationInfoIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> formattedAddress;
    std::shared_ptr<base::Array> positionInfo;

    BASE_MAPPING_RULES({
        {"formattedAddress", "formatted_address"},
        {"positionInfo", "poi_info", &ZQCLocationItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCLocationInfoIDL, ZQCIMBaseMessageItem, formattedAddress, positionInfo)
};
