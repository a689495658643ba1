#pragma once

#include "app/items/ZQCUserItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>

// The short user record of the get-user-info command.
class ZQCGetUserInfoIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCUserItem> user;

    BASE_MAPPING_RULES({
        {"user", "user"},
    })
    BASE_OBJECT(ZQCGetUserInfoIDL, ZQCIMBaseMessageItem, user)
};
