#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The logged-in user's privacy settings, each a permission value in decimal.
class ZQCPrivateSetsItem : public ZQCIMBaseMessageItem {
public:
    ZQCPrivateSetsItem() {
        addMappingRules({
            {"location", "location"},
            {"like", "like"},
            {"group", "group"},
            {"post", "post"},
            {"friendSet", "friend"},
        });
    }

    std::optional<std::string> location;
    std::optional<std::string> like;
    std::optional<std::string> group;
    std::optional<std::string> post;
    std::optional<std::string> friendSet;

    BASE_OBJECT(ZQCPrivateSetsItem, ZQCIMBaseMessageItem, location, like, group, post, friendSet)
};
