/*
 * Maps one liker's record to six optional texts, with the server's shorter keys on the right of
 * each rule. ZQCPraiseListItem names this class in its "liker_list" rule, which makes it the
 * element type of that list.
 */
#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// One liker of a like block, with their user fields.
class ZQCPraiseItem : public ZQCBaseItem {
public:
    std::optional<std::string> userID;
    std::optional<std::string> userName;
    std::optional<std::string> userNameShow;
    std::optional<std::string> userPortrait;
    std::optional<std::string> userType;
    // A text, so "0" is present and not empty; test its value, not its presence.
    std::optional<std::string> isVerify;

    BASE_MAPPING_RULES({
        {"userID", "id"},
        {"userName", "name"},
        {"userNameShow", "name_show"},
        {"userPortrait", "portrait"},
        {"userType", "user_type"},
        {"isVerify", "is_verify"},
    })
    BASE_OBJECT(ZQCPraiseItem, ZQCBaseItem, userID, userName, userNameShow, userPortrait, userType, isVerify)
};
