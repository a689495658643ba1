#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// One message exchanged with a user during a friend request.
class ZQCNewFriendReplyItem : public ZQCBaseItem {
public:
    std::optional<std::string> userID;
    std::optional<std::string> friendID;
    std::optional<std::string> message;
    std::optional<std::string> time;

    BASE_MAPPING_RULES({
        {"userID", "user_id"},
        {"friendID", "friend_id"},
        {"message", "message"},
        {"time", "time"},
    })
    BASE_OBJECT(ZQCNewFriendReplyItem, ZQCBaseItem, userID, friendID, message, time)
};
