#pragma once

#include "app/items/ZQCMyFriendItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>

// The answer to accepting a friend request: the new friend.
class ZQCNewFriendPassIDL : public ZQCIMBaseMessageItem {
public:
    ZQCNewFriendPassIDL() { addMappingRuleProperty("myFriendItem", "friend_info"); }

    std::shared_ptr<ZQCMyFriendItem> myFriendItem;

    BASE_OBJECT(ZQCNewFriendPassIDL, ZQCIMBaseMessageItem, myFriendItem)
};
