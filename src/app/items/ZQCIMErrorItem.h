#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// The error record of a command's reply: the server's number and its message
// for the user, both as text. A number of 1 or more means the command failed.
class ZQCIMErrorItem : public ZQCBaseItem {
public:
    std::optional<std::string> errorNum;
    std::optional<std::string> errorMsg;

    BASE_MAPPING_RULES({
        {"errorNum", "errorno"},
        {"errorMsg", "usermsg"},
    })
    BASE_OBJECT(ZQCIMErrorItem, ZQCBaseItem, errorNum, errorMsg)
};
