#pragma once

#include "app/items/ZQCDailyForumItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// The recommendation block of the forum square.
class ZQCRecommendBarItem : public ZQCIMBaseMessageItem {
public:
    ZQCRecommendBarItem() {
        addMappingRules({
            {"dailyItem", "daily_forum"},
            {"recommendItemList", "recommed_forum"},
            {"tagName", "tag_name"},
        });
        addMappingRuleArrayProperty("recommendItemList", "ZQCRecommendForumItem");
    }

    std::shared_ptr<ZQCDailyForumItem> dailyItem;
    std::shared_ptr<base::Array> recommendItemList;
    std::optional<std::string> tagName;

    BASE_OBJECT(ZQCRecommendBarItem, ZQCIMBaseMessageItem, dailyItem, recommendItemList, tagName)
};
