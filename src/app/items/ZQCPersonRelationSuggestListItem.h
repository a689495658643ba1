#pragma once

#include "app/items/ZQCBaseItem.h"

#include <memory>

// The names the server suggests for a query.
class ZQCPersonRelationSuggestListItem : public ZQCBaseItem {
public:
    ZQCPersonRelationSuggestListItem() { addMappingRuleProperty("suggestList", "uname"); }

    std::shared_ptr<base::Array> suggestList;

    BASE_OBJECT(ZQCPersonRelationSuggestListItem, ZQCBaseItem, suggestList)
};
