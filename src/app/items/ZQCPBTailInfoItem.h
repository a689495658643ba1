#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The tail of a post: icon, link and text.
class ZQCPBTailInfoItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> tailType;
    std::optional<std::string> iconURL;
    std::optional<std::string> iconLink;
    std::optional<std::string> content;

    BASE_MAPPING_RULES({
        {"tailType", "tail_type"},
        {"iconURL", "icon_url"},
        {"iconLink", "icon_link"},
        {"content", "content"},
    })
    BASE_OBJECT(ZQCPBTailInfoItem, ZQCIMBaseMessageItem, tailType, iconURL, iconLink, content)
};
