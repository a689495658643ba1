#pragma once

#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCTableViewItem.h"

#include <memory>

// One row of the join applications: a stored application, and whether it
// is the list's last row (its bottom line runs full width).
class ZQCGroupApplyManagerTableViewItem : public ZQCTableViewItem {
public:
    std::shared_ptr<ZQCIMMsgItem> groupApplyManagerItem;
    bool isLast = false;

    // Nothing for no message.
    static std::shared_ptr<ZQCGroupApplyManagerTableViewItem>
    bindWithGroupNewsItem(const std::shared_ptr<ZQCIMMsgItem>& message, bool isLast) {
        if (!message)
            return nullptr;
        auto item = std::make_shared<ZQCGroupApplyManagerTableViewItem>();
        item->groupApplyManagerItem = message;
        item->isLast = isLast;
        return item;
    }

    BASE_OBJECT(ZQCGroupApplyManagerTableViewItem, ZQCTableViewItem)
};
