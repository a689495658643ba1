#pragma once

#include "app/items/ZQCFavorItem.h"
#include "app/items/ZQCPBAddPostItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBNewsInfoItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>

// The reply of a thread page: its floors, the appended-post block, news,
// the thread's likes, promotions and the users the page names.
class ZQCPBListItem : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<base::Array> items;
    std::shared_ptr<ZQCPBAddPostItem> addPostItem;
    std::shared_ptr<ZQCPBNewsInfoItem> newsInfoItem;
    std::shared_ptr<ZQCFavorItem> favorInfo;
    std::shared_ptr<base::Array> appList;
    std::shared_ptr<base::Array> userListArray;
    // User id → ZQCUserItem of every listed user with an id.
    std::shared_ptr<base::Dictionary> userInfoMap = base::Dictionary::create();

    // Enters the listed users into the map and hands it to the likes and to
    // every floor.
    void handleDataAfterParse() override;

    BASE_MAPPING_RULES({
        {"items", "post_list", &ZQCPBCellItem::staticClassInfo},
        {"addPostItem", "add_post"},
        {"newsInfoItem", "news_info"},
        {"favorInfo", "thread/zan"},
        {"appList", "banner_list/app", &ZQCPromotionItem::staticClassInfo},
        {"userListArray", "user_list", &ZQCUserItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCPBListItem, ZQCIMBaseMessageItem, items, addPostItem, newsInfoItem, favorInfo, appList,
                userListArray, userInfoMap)
};
