/*
 * Keeps five permission values as optional texts, which need converting before they are compared
 * as numbers.
 */
#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The logged-in user's privacy settings, each a permission value in decimal.
class ZQCPrivateSetsItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> location;
    std::optional<std::string> like;
    std::optional<std::string> group;
    std::optional<std::string> post;
    // Named apart from its key "friend" because that word is a C++ keyword and cannot name a
    // member.
    std::optional<std::string> friendSet;

    BASE_MAPPING_RULES({
        {"location", "location"},
        {"like", "like"},
        {"group", "group"},
        {"post", "post"},
        {"friendSet", "friend"},
    })
    BASE_OBJECT(ZQCPrivateSetsItem, ZQCIMBaseMessageItem, location, like, group, post, friendSet)
};
