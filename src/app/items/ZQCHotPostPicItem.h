#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// A picture of a hot post, in two sizes.
class ZQCHotPostPicItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> smallPic;
    std::optional<std::string> bigPic;

    BASE_MAPPING_RULES({
        {"smallPic", "small_pic"},
        {"bigPic", "big_pic"},
    })
    BASE_OBJECT(ZQCHotPostPicItem, ZQCIMBaseMessageItem, smallPic, bigPic)
};
