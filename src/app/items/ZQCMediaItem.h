#pragma once

#include "app/items/ZQCBaseItem.h"

#include <cstdint>
#include <optional>
#include <string>

// A picture attachment of a feed or my-post record.
class ZQCMediaItem : public ZQCBaseItem {
public:
    std::optional<std::string> type;
    std::optional<std::string> smallPic;
    std::optional<std::string> waterPic;
    std::optional<std::string> bigPic;

    // The picture service's address of the big picture for a box of w x h
    // points, by the content element's rule (twice each side, but 1600
    // pixels high for a box of 100 points or more). Nothing without a big
    // picture.
    std::optional<std::string> getSmallImageURLWithWidth(int32_t width, int32_t height) const;

    BASE_MAPPING_RULES({
        {"type", "type"},
        {"smallPic", "small_pic"},
        {"waterPic", "water_pic"},
        {"bigPic", "big_pic"},
    })
    BASE_OBJECT(ZQCMediaItem, ZQCBaseItem, type, smallPic, waterPic, bigPic)
};
