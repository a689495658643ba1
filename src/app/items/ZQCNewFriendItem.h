#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One new-friend record: who asked or was asked, and where the request
// stands ("0" no relation, "1" the other user asked, "3" the user asked and
// waits, "2" and "4" friends).
class ZQCNewFriendItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> userId;
    std::optional<std::string> userName;
    std::optional<std::string> userPortrait;
    std::optional<std::string> userMessage;
    // Whole seconds since 1970.
    std::optional<std::string> userTimeStmap;
    std::optional<std::string> userStatus;
    // "1" while not seen.
    std::optional<std::string> unRead;

    BASE_OBJECT(ZQCNewFriendItem, ZQCIMBaseMessageItem, userId, userName, userPortrait, userMessage, userTimeStmap,
                userStatus, unRead)
};
