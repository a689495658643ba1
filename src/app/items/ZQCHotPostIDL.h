#pragma once

#include "app/items/ZQCHotPostItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include "platform/base/Value.h"

#include <memory>

// The hot posts of the featured area (307008), in the server's order.
class ZQCHotPostIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<base::Array> hotPostArr;

    BASE_MAPPING_RULES({
        {"hotPostArr", "hot_thread", &ZQCHotPostItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCHotPostIDL, ZQCIMBaseMessageItem, hotPostArr)
};
