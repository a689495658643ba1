#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One picture of a forum's activity header.
class ZQCActivityHeadImgItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> imgUrl;
    // Opened by a tap on the picture when not empty.
    std::optional<std::string> pcUrl;
    std::optional<std::string> title;
    std::optional<std::string> subtitle;
    std::optional<std::string> btnText;

    BASE_MAPPING_RULES({
        {"subtitle", "subtitle"},
        {"title", "title"},
        {"imgUrl", "img_url"},
        {"pcUrl", "pc_url"},
        {"btnText", "btn_text"},
    })
    BASE_OBJECT(ZQCActivityHeadImgItem, ZQCIMBaseMessageItem, imgUrl, pcUrl, title, subtitle, btnText)
};
