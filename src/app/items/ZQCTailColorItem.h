#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// A colour the service offers for tails, six hexadecimal digits.
class ZQCTailColorItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> fontColor;

    BASE_MAPPING_RULES({
        {"fontColor", "fontColor"},
    })
    BASE_OBJECT(ZQCTailColorItem, ZQCIMBaseMessageItem, fontColor)
};
