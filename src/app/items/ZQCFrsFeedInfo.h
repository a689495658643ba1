#pragma once

#include "app/items/ZQCFrsFeedForumItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>

// The feed forums block of a forum page.
class ZQCFrsFeedInfo : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<base::Array> forums;

    BASE_MAPPING_RULES({
        {"forums", "feed_forum", &ZQCFrsFeedForumItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCFrsFeedInfo, ZQCIMBaseMessageItem, forums)
};
