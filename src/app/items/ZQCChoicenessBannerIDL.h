#pragma once

#include "app/items/ZQCBaseItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// A banner of the featured page; without a link it opens the featured thread.
class ZQCChoicenessBannerIDL : public ZQCBaseItem {
public:
    std::optional<std::string> titleId;
    std::optional<std::string> title;
    std::optional<std::string> picUrl;
    std::optional<std::string> linkUrl;

    BASE_MAPPING_RULES({
        {"titleId", "ftid"},
        {"title", "title"},
        {"picUrl", "pic_url"},
        {"linkUrl", "link_url"},
    })
    BASE_OBJECT(ZQCChoicenessBannerIDL, ZQCBaseItem, titleId, title, picUrl, linkUrl)
};
