#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// A picture attachment of a feed or my-post record.
class ZQCMediaItem : public ZQCBaseItem {
public:
    std::optional<std::string> type;
    std::optional<std::string> smallPic;
    std::optional<std::string> waterPic;
    std::optional<std::string> bigPic;

    BASE_MAPPING_RULES({
        {"type", "type"},
        {"smallPic", "small_pic"},
        {"waterPic", "water_pic"},
        {"bigPic", "big_pic"},
    })
    BASE_OBJECT(ZQCMediaItem, ZQCBaseItem, type, smallPic, waterPic, bigPic)
};
