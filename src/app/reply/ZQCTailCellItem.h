#pragma once

#include "app/items/ZQCTableViewItem.h"

#include <memory>

class ZQCTailItem;

// A row of the tail list page: a tail, or none for the add row.
class ZQCTailCellItem : public ZQCTableViewItem {
public:
    std::shared_ptr<ZQCTailItem> tailItem;

    BASE_OBJECT(ZQCTailCellItem, ZQCTableViewItem)
};
