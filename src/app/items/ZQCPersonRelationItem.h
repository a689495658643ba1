#pragma once

#include "app/items/ZQCPageItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/items/ZQCBaseItem.h"

#include <memory>
#include <optional>
#include <string>

// One page of a user's friends.
class ZQCPersonRelationItem : public ZQCBaseItem {
public:
    std::shared_ptr<ZQCPageItem> page;
    std::shared_ptr<base::Array> userList;
    std::shared_ptr<base::Array> commonUserList;
    std::optional<std::string> taFriendNum;
    std::optional<std::string> commonFriendNum;

    BASE_MAPPING_RULES({
        {"page", "page"},
        {"userList", "user_list", &ZQCUserItem::staticClassInfo},
        {"commonUserList", "common_user_list", &ZQCUserItem::staticClassInfo},
        {"taFriendNum", "tafriendnum"},
        {"commonFriendNum", "commonfriendnum"},
    })
    BASE_OBJECT(ZQCPersonRelationItem, ZQCBaseItem, page, userList, commonUserList, taFriendNum, commonFriendNum)
};
