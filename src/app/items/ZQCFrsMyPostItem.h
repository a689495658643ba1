#pragma once

#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCUserItem.h"

#include <memory>

// The thread the user has just posted, as a row of the forum page's list,
// and its author.
class ZQCFrsMyPostItem : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCUserItem> userInfo;
    std::shared_ptr<ZQCFrsDataItem> threadInfo;

    BASE_MAPPING_RULES({
        {"userInfo", "user_info"},
        {"threadInfo", "thread_info"},
    })
    BASE_OBJECT(ZQCFrsMyPostItem, ZQCIMBaseMessageItem, userInfo, threadInfo)
};
