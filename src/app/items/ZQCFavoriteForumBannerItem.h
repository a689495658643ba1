#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// A banner of the liked-forums page.
class ZQCFavoriteForumBannerItem : public ZQCBaseItem {
public:
    std::optional<std::string> picUrl;
    std::optional<std::string> link;
    std::optional<std::string> title;

    BASE_MAPPING_RULES({
        {"picUrl", "pic_url"},
        {"link", "link"},
        {"title", "title"},
    })
    BASE_OBJECT(ZQCFavoriteForumBannerItem, ZQCBaseItem, picUrl, link, title)
};
