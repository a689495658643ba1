#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>

// The answer of the bookmark update query: how many bookmarked threads have
// new floors.
class ZQCQueryCollectUpdateItem : public ZQCIMBaseMessageItem {
public:
    std::optional<base::Number> collectionUpdateNum;

    BASE_MAPPING_RULES({
        {"collectionUpdateNum", "collect_update_num"},
    })
    BASE_OBJECT(ZQCQueryCollectUpdateItem, ZQCIMBaseMessageItem, collectionUpdateNum)
};
