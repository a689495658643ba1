#pragma once

#include "app/items/ZQCBaseItem.h"
#include "app/items/ZQCFavorItem.h"

#include <memory>

// A like or unlike request as the post actions send it; a failed one is
// announced with the like state from before the request.
class ZQCFavorRequestItem : public ZQCBaseItem {
public:
    std::shared_ptr<ZQCFavorItem> originFavorItem;

    BASE_OBJECT(ZQCFavorRequestItem, ZQCBaseItem, originFavorItem)
};
