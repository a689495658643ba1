#pragma once

#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCTableViewItem.h"

#include <memory>

// One row of the group news: a stored group system message.
class ZQCGroupNewsViewTableViewItem : public ZQCTableViewItem {
public:
    std::shared_ptr<ZQCIMMsgItem> groupNewsItem;

    // Nothing for no message.
    static std::shared_ptr<ZQCGroupNewsViewTableViewItem>
    bindWithGroupNewsItem(const std::shared_ptr<ZQCIMMsgItem>& message) {
        if (!message)
            return nullptr;
        auto item = std::make_shared<ZQCGroupNewsViewTableViewItem>();
        item->groupNewsItem = message;
        return item;
    }

    BASE_OBJECT(ZQCGroupNewsViewTableViewItem, ZQCTableViewItem)
};
