#pragma once

#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsPage.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCUserItem.h"

#include <memory>

// A page of a forum's hot threads. After a fill every thread finds its
// author through one user map.
class ZQCHotThreadIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCFrsPage> page;
    std::shared_ptr<base::Array> userList;
    std::shared_ptr<base::Array> threadList;
    // User id → ZQCUserItem, shared with every thread.
    std::shared_ptr<base::Dictionary> userInfoMap = base::Dictionary::create();

    // Enters the listed users into the map (a later one of an id replaces
    // the earlier) and hands the map to every thread.
    void handleDataAfterParse() override;
    // Marks every thread as a hot thread.
    void setThreadListType();

    BASE_MAPPING_RULES({
        {"page", "page"},
        {"userList", "user_list", &ZQCUserItem::staticClassInfo},
        {"threadList", "thread_list", &ZQCFrsDataItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCHotThreadIDL, ZQCIMBaseMessageItem, page, userList, threadList, userInfoMap)
};
