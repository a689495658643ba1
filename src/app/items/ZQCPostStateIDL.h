/*
 * Holds four optional texts, each mapped from a reply key of the same name; renaming a member
 * means changing its rule's left side and the BASE_OBJECT list, while the key stays.
 */
#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The answer of the post check.
class ZQCPostStateIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> postState;
    std::optional<std::string> forumId;
    std::optional<std::string> quoteId;
    std::optional<std::string> repostId;

    BASE_MAPPING_RULES({
        {"postState", "postState"},
        {"forumId", "forumId"},
        {"quoteId", "quoteId"},
        {"repostId", "repostId"},
    })
    BASE_OBJECT(ZQCPostStateIDL, ZQCIMBaseMessageItem, postState, forumId, quoteId, repostId)
};
