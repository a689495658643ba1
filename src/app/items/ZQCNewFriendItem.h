#pragma once

#include "platform/base/Object.h"

#include <optional>
#include <string>

// One friend request as the new-friends list keeps it.
class ZQCNewFriendItem : public base::Object {
public:
    std::optional<std::string> userId;
    std::optional<std::string> userName;
    std::optional<std::string> userPortrait;
    std::optional<std::string> userStatus;
    std::optional<std::string> userMessage;
    std::optional<std::string> userTimeStmap;
    // 1 or more while the request is unread.
    std::optional<std::string> unRead;

    BASE_OBJECT(ZQCNewFriendItem, base::Object, userId, userName, userPortrait, userStatus, userMessage, userTimeStmap,
                unRead)
};
