#pragma once

#include "app/items/ZQCBaseItem.h"

#include <memory>

// The names the server suggests for a query.
class ZQCPersonRelationSuggestListItem : public ZQCBaseItem {
public:
    std::shared_ptr<base::Array> suggestList;

    BASE_MAPPING_RULES({
        {"suggestList", "uname"},
    })
    BASE_OBJECT(ZQCPersonRelationSuggestListItem, ZQCBaseItem, suggestList)
};
