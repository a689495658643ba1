#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// A manager of a forum, as the floor answer lists them.
class ZQCManagerItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> mID;
    std::optional<std::string> name;

    BASE_MAPPING_RULES({
        {"mID", "id"},
        {"name", "name"},
    })
    BASE_OBJECT(ZQCManagerItem, ZQCIMBaseMessageItem, mID, name)
};
