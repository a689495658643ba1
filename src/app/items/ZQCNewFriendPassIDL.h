#pragma once

#include "app/items/ZQCMyFriendItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>

// The answer to accepting a friend request: the new friend.
class ZQCNewFriendPassIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCMyFriendItem> myFriendItem;

    BASE_MAPPING_RULES({
        {"myFriendItem", "friend_info"},
    })
    BASE_OBJECT(ZQCNewFriendPassIDL, ZQCIMBaseMessageItem, myFriendItem)
};
