/*
 * Joins one daily forum, a list of recommended forums and a tag name. The list's rule names its
 * element class, while the single nested item has its type from the member's own pointer.
 */
#pragma once

#include "app/items/ZQCDailyForumItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCRecommendForumItem.h"

#include <memory>
#include <optional>
#include <string>

// The recommendation block of the forum square.
class ZQCRecommendBarItem : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCDailyForumItem> dailyItem;
    std::shared_ptr<base::Array> recommendItemList;
    std::optional<std::string> tagName;

    // The spelling "recommed_forum" is the key looked up in the reply, so it must match the
    // sender.
    BASE_MAPPING_RULES({
        {"dailyItem", "daily_forum"},
        {"recommendItemList", "recommed_forum", &ZQCRecommendForumItem::staticClassInfo},
        {"tagName", "tag_name"},
    })
    BASE_OBJECT(ZQCRecommendBarItem, ZQCIMBaseMessageItem, dailyItem, recommendItemList, tagName)
};
