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
    ZQCContactsListIDL() {
        addMappingRules({
            {"addContactsGroupList", "address_list"},
            {"deleteContactsGroupList", "deleted_list"},
            {"officialAccountList", "robots_list"},
            {"contactsTime", "timestamp"},
        });
        addMappingRuleArrayProperty("addContactsGroupList", ZQCContactsIDL::staticClassInfo());
        addMappingRuleArrayProperty("deleteContactsGroupList", ZQCContactsIDL::staticClassInfo());
        addMappingRuleArrayProperty("officialAccountList", ZQCContactsIDL::staticClassInfo());
    }

    std::shared_ptr<base::Array> addContactsGroupList;
    std::shared_ptr<base::Array> deleteContactsGroupList;
    std::shared_ptr<base::Array> officialAccountList;
    std::optional<std::string> contactsTime;

    BASE_OBJECT(ZQCContactsListIDL, ZQCIMBaseMessageItem, addContactsGroupList, deleteContactsGroupList,
                officialAccountList, contactsTime)
};
