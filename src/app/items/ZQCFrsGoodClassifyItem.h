#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One class of a forum's featured area.
class ZQCFrsGoodClassifyItem : public ZQCIMBaseMessageItem {
public:
    // Only JSON replies carry it.
    std::optional<std::string> index;
    // The featured list is asked for with it.
    std::optional<std::string> classId;
    std::optional<std::string> className;

    BASE_MAPPING_RULES({
        {"index", "index"},
        {"classId", "class_id"},
        {"className", "class_name"},
    })
    BASE_OBJECT(ZQCFrsGoodClassifyItem, ZQCIMBaseMessageItem, index, classId, className)
};
