#pragma once

#include "app/items/ZQCBaseItem.h"
#include "app/items/ZQCMarkItem.h"

#include <memory>

// One page of the stored-thread list ("/c/f/post/threadstore").
class ZQCMarkListItem : public ZQCBaseItem {
public:
    // In the server's order.
    std::shared_ptr<base::Array> threads;

    BASE_MAPPING_RULES({
        {"threads", "store_thread", &ZQCMarkItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCMarkListItem, ZQCBaseItem, threads)
};
