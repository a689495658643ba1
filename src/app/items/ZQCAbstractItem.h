#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One part of a record's abstract.
class ZQCAbstractItem : public ZQCIMBaseMessageItem {
public:
    ZQCAbstractItem() {
        addMappingRules({
            {"type", "type"},
            {"text", "text"},
        });
    }

    std::optional<std::string> type;
    std::optional<std::string> text;

    BASE_OBJECT(ZQCAbstractItem, ZQCIMBaseMessageItem, type, text)
};
