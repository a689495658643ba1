#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// A festive decoration rule of the forum page.
class ZQCColorEggItem : public ZQCIMBaseMessageItem {
public:
    // Words that mark a thread title for the decoration.
    std::shared_ptr<base::Array> holidayWords;
    std::optional<std::string> styleFlag;

    BASE_MAPPING_RULES({
        {"holidayWords", "holiday_words"},
        {"styleFlag", "style_flag"},
    })
    BASE_OBJECT(ZQCColorEggItem, ZQCIMBaseMessageItem, holidayWords, styleFlag)
};
