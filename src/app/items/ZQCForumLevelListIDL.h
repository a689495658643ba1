#pragma once

#include "app/items/ZQCForumLevelItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>

// The level titles of a forum.
class ZQCForumLevelListIDL : public ZQCIMBaseMessageItem {
public:
    ZQCForumLevelListIDL() {
        addMappingRuleProperty("forumLevelInfo", "forum_level_info");
        addMappingRuleArrayProperty("forumLevelInfo", ZQCForumLevelItem::staticClassInfo());
    }

    std::shared_ptr<base::Array> forumLevelInfo;

    BASE_OBJECT(ZQCForumLevelListIDL, ZQCIMBaseMessageItem, forumLevelInfo)
};
