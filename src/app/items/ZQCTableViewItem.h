#pragma once

#include "app/items/ZQCBaseItem.h"

#include <cstdint>

// Base of the row items of the table framework.
class ZQCTableViewItem : public ZQCBaseItem {
public:
    // Where the list cell draws its separator.
    uint64_t itemSeparatorLocation = 0;

    BASE_OBJECT(ZQCTableViewItem, ZQCBaseItem, itemSeparatorLocation)
};
