/*
 * Holds the type and text of one abstract part as optional texts, each mapped from the reply field
 * of its own name.
 */
#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One part of a record's abstract.
class ZQCAbstractItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> type;
    std::optional<std::string> text;

    BASE_MAPPING_RULES({
        {"type", "type"},
        {"text", "text"},
    })
    BASE_OBJECT(ZQCAbstractItem, ZQCIMBaseMessageItem, type, text)
};
