#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// The item form of an older bookmark count.
class ZQCNewsMessageItem : public ZQCBaseItem {
public:
    ZQCNewsMessageItem() { addMappingRuleProperty("bookmarkNum", "message/bookmark"); }

    std::optional<std::string> bookmarkNum;

    BASE_OBJECT(ZQCNewsMessageItem, ZQCBaseItem, bookmarkNum)
};
