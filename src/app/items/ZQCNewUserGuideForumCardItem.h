#pragma once

#include "app/items/ZQCBaseItem.h"

#include <cstdint>
#include <optional>
#include <string>

// One forum on an interest card of the new-user guide. The list of the card
// sets index, itemsCount and cardType when it shows the forum.
class ZQCNewUserGuideForumCardItem : public ZQCBaseItem {
public:
    std::optional<std::string> cardID;
    std::optional<std::string> forumName;
    std::optional<std::string> forumID;
    std::optional<std::string> cardDesc;
    std::optional<std::string> forumDesc;
    std::optional<std::string> forumDescUrl;
    std::optional<std::string> fourmConfigUrl;
    // "1" while the user likes the forum.
    std::optional<std::string> isLike;
    // 1 rising, 2 falling, anything else no trend.
    std::optional<std::string> order;
    int32_t index = 0;
    int32_t itemsCount = 0;
    int64_t cardType = 0;

    BASE_MAPPING_RULES({
        {"cardID", "cid"},
        {"forumName", "fname"},
        {"forumID", "fid"},
        {"cardDesc", "cdesc"},
        {"forumDesc", "slogan"},
        {"forumDescUrl", "icon_url"},
        {"fourmConfigUrl", "avatar"},
        {"isLike", "is_like"},
        {"order", "order"},
    })
    BASE_OBJECT(ZQCNewUserGuideForumCardItem, ZQCBaseItem, cardID, forumName, forumID, cardDesc, forumDesc,
                forumDescUrl, fourmConfigUrl, isLike, order, index, itemsCount, cardType)
};
