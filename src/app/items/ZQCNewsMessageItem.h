#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// The item form of an older bookmark count.
class ZQCNewsMessageItem : public ZQCBaseItem {
public:
    std::optional<std::string> bookmarkNum;

    BASE_MAPPING_RULES({
        {"bookmarkNum", "message/bookmark"},
    })
    BASE_OBJECT(ZQCNewsMessageItem, ZQCBaseItem, bookmarkNum)
};
