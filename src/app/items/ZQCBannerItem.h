/*
 * Carries the banner's picture address, link and title as optional texts, so a field missing from
 * the reply can be told from an empty one.
 */
#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// The banner of the discover screen.
class ZQCBannerItem : public ZQCBaseItem {
public:
    std::optional<std::string> picUrl;
    std::optional<std::string> linkUrl;
    std::optional<std::string> title;

    BASE_MAPPING_RULES({
        {"picUrl", "pic_url"},
        {"linkUrl", "link"},
        {"title", "title"},
    })
    BASE_OBJECT(ZQCBannerItem, ZQCBaseItem, picUrl, linkUrl, title)
};
