#pragma once

#include "app/items/ZQCMyFriendItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// One section of the contact list.
class ZQCContactsIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> groupTitle;
    std::shared_ptr<base::Array> contactsList;

    BASE_MAPPING_RULES({
        {"groupTitle", "key"},
        {"contactsList", "friend_list", &ZQCMyFriendItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCContactsIDL, ZQCIMBaseMessageItem, groupTitle, contactsList)
};
