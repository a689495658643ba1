#pragma once

#include "app/items/ZQCMyPostAndReplyItem.h"
#include "app/items/ZQCTAUserInfoItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCAntiStatItem.h"

#include <memory>

// A personal page: the user, the reader's posting restrictions, the user's
// recent posts and, on another user's page, what the two share.
class ZQCUserProfileItem : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCUserItem> user;
    std::shared_ptr<ZQCAntiStatItem> antiStat;
    std::shared_ptr<ZQCTAUserInfoItem> taUserInfoItem;
    std::shared_ptr<base::Array> postItemList;

    BASE_MAPPING_RULES({
        {"user", "user"},
        {"antiStat", "anti_stat"},
        {"taUserInfoItem", "tainfo"},
        {"postItemList", "post_list", &ZQCMyPostAndReplyItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCUserProfileItem, ZQCIMBaseMessageItem, user, antiStat, taUserInfoItem, postItemList)
};
