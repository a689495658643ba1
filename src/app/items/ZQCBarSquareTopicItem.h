/*
 * Holds a picture address and a link as text; a reply value that is neither text nor a number
 * leaves its field unset.
 */
#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// A topic picture of the forum square.
class ZQCBarSquareTopicItem : public ZQCBaseItem {
public:
    std::optional<std::string> imageUrl;
    std::optional<std::string> link;

    BASE_MAPPING_RULES({
        {"imageUrl", "img_url"},
        {"link", "link"},
    })
    BASE_OBJECT(ZQCBarSquareTopicItem, ZQCBaseItem, imageUrl, link)
};
