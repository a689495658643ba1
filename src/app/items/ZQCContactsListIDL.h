#pragma once

#include "app/items/ZQCContactsIDL.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// The contact list: sections to add or change, to remove, and official
// accounts.
class ZQCContactsListIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<base::Array> addContactsGroupList;
    std::shared_ptr<base::Array> deleteContactsGroupList;
    std::shared_ptr<base::Array> officialAccountList;
    std::optional<std::string> contactsTime;

    BASE_MAPPING_RULES({
        {"addContactsGroupList", "address_list", &ZQCContactsIDL::staticClassInfo},
        {"deleteContactsGroupList", "deleted_list", &ZQCContactsIDL::staticClassInfo},
        {"officialAccountList", "robots_list", &ZQCContactsIDL::staticClassInfo},
        {"contactsTime", "timestamp"},
    })
    BASE_OBJECT(ZQCContactsListIDL, ZQCIMBaseMessageItem, addContactsGroupList, deleteContactsGroupList,
                officialAccountList, contactsTime)
};
