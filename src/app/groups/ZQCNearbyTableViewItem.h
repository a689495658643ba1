#pragma once

#include "app/items/ZQCNearbyGroupItems.h"
#include "app/items/ZQCTableViewItem.h"

#include <memory>

// One row of the nearby groups: a group near the searched position.
class ZQCNearbyTableViewItem : public ZQCTableViewItem {
public:
    std::shared_ptr<ZQCNearbyGroupItem> nearbyGroupItem;

    // Nothing for no group.
    static std::shared_ptr<ZQCNearbyTableViewItem>
    bindWithNearbyGroupItem(const std::shared_ptr<ZQCNearbyGroupItem>& group) {
        if (!group)
            return nullptr;
        auto item = std::make_shared<ZQCNearbyTableViewItem>();
        item->nearbyGroupItem = group;
        return item;
    }

    BASE_OBJECT(ZQCNearbyTableViewItem, ZQCTableViewItem)
};
