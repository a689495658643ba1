#pragma once

#include "app/forumheader/ZQCFRSSideItem.h"

#include "app/items/ZQCFrsRecommendForumItem.h"

#include <memory>

// A side-panel row that opens another forum (its name and parameter).
class ZQCFRSForumSideItem : public ZQCFRSSideItem {
public:
    std::shared_ptr<ZQCFrsRecommendForumItem> forumItem;

    BASE_OBJECT(ZQCFRSForumSideItem, ZQCFRSSideItem, forumItem)
};
