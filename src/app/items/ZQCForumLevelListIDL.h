#pragma once

#include "app/items/ZQCForumLevelItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>

// The level titles of a forum.
class ZQCForumLevelListIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<base::Array> forumLevelInfo;

    BASE_MAPPING_RULES({
        {"forumLevelInfo", "forum_level_info", &ZQCForumLevelItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCForumLevelListIDL, ZQCIMBaseMessageItem, forumLevelInfo)
};
