#pragma once

#include "app/items/ZQCMyFriendItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// One section of the contact list.
class ZQCContactsIDL : public ZQCIMBaseMessageItem {
public:
    ZQCContactsIDL() {
        addMappingRules({
            {"groupTitle", "key"},
            {"contactsList", "friend_list"},
        });
        addMappingRuleArrayProperty("contactsList", ZQCMyFriendItem::staticClassInfo());
    }

    std::optional<std::string> groupTitle;
    std::shared_ptr<base::Array> contactsList;

    BASE_OBJECT(ZQCContactsIDL, ZQCIMBaseMessageItem, groupTitle, contactsList)
};
