#pragma once

#include "app/items/ZQCActivityHeadImgItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A forum's activity header: a title and a paging banner of pictures.
class ZQCActivityHeadInfo : public ZQCIMBaseMessageItem {
public:
    // The reply's "activity_type"; a scalar, which no reply fills, so it
    // stays 0.
    int64_t activityType = 0;
    std::optional<std::string> activityTitle;
    std::shared_ptr<base::Array> headImgs;

    BASE_MAPPING_RULES({
        {"activityTitle", "activity_title"},
        {"headImgs", "head_imgs", &ZQCActivityHeadImgItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCActivityHeadInfo, ZQCIMBaseMessageItem, activityType, activityTitle, headImgs)
};
