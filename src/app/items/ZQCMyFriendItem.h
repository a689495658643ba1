#pragma once

#include "app/items/ZQCLBSInfoIDL.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// One friend of the contact list.
class ZQCMyFriendItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> protrait;
    std::optional<std::string> userID;
    std::optional<std::string> userName;
    std::optional<std::string> namePinYin;
    std::optional<std::string> sectionTitle;
    std::optional<std::string> type;
    std::shared_ptr<ZQCLBSInfoIDL> lbsInfo;

    BASE_MAPPING_RULES({
        {"protrait", "portrait"},
        {"userID", "user_id"},
        {"userName", "user_name"},
        {"namePinYin", "quanpin"},
        {"sectionTitle", "key"},
        {"lbsInfo", "location"},
    })
    BASE_OBJECT(ZQCMyFriendItem, ZQCIMBaseMessageItem, protrait, userID, userName, namePinYin, sectionTitle, type,
                lbsInfo)
};
