#pragma once

#include "app/items/ZQCForumCategoryItem.h"
#include "app/items/ZQCTableViewItem.h"

#include <memory>

// The forum directory.
class ZQCForumCategoryListItem : public ZQCTableViewItem {
public:
    std::shared_ptr<base::Array> forumDir;

    BASE_MAPPING_RULES({
        {"forumDir", "forum_dir", &ZQCForumCategoryItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCForumCategoryListItem, ZQCTableViewItem, forumDir)
};
