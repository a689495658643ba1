#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One forum a forum page recommends.
class ZQCFrsRecommendForumItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> forumName;
    std::optional<std::string> photoUrl;
    std::optional<std::string> link;
    // Statistics parameter of the entry.
    std::optional<std::string> param;

    BASE_MAPPING_RULES({
        {"forumName", "name"},
        {"photoUrl", "avatar"},
        {"link", "link"},
        {"param", "st_param"},
    })
    BASE_OBJECT(ZQCFrsRecommendForumItem, ZQCIMBaseMessageItem, forumName, photoUrl, link, param)
};
