#pragma once

#include "app/items/ZQCBarDataItem.h"
#include "app/items/ZQCTableViewItem.h"

#include <memory>

// One forum of the share chooser.
class ZQCShareToFourmItem : public ZQCTableViewItem {
public:
    std::shared_ptr<ZQCBarDataItem> barDataItem;
    // The row of the list's last forum.
    bool isLast = false;

    BASE_OBJECT(ZQCShareToFourmItem, ZQCTableViewItem, isLast)
};
