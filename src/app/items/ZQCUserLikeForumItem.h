#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// A forum a user likes.
class ZQCUserLikeForumItem : public ZQCBaseItem {
public:
    std::optional<std::string> forumId;
    std::optional<std::string> forumName;

    BASE_MAPPING_RULES({
        {"forumId", "forum_id"},
        {"forumName", "forum_name"},
    })
    BASE_OBJECT(ZQCUserLikeForumItem, ZQCBaseItem, forumId, forumName)
};
