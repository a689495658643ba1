#pragma once

#include "app/items/ZQCBaseItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// A picture of a hot post, in two sizes.
class ZQCHotPostPicItem : public ZQCBaseItem {
public:
    std::optional<std::string> smallPic;
    std::optional<std::string> bigPic;

    BASE_MAPPING_RULES({
        {"smallPic", "small_pic"},
        {"bigPic", "big_pic"},
    })
    BASE_OBJECT(ZQCHotPostPicItem, ZQCBaseItem, smallPic, bigPic)
};
