#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCLocationItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// Places whose name matches what the user typed (303018).
class ZQCLocationSuggestionIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<base::Array> positionInfo;

    BASE_MAPPING_RULES({
        {"positionInfo", "poi_info", &ZQCLocationItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCLocationSuggestionIDL, ZQCIMBaseMessageItem, positionInfo)
};
