#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// A post picture of a recommended user.
class ZQCFrsRecommendUserPostInfo : public ZQCBaseItem {
public:
    std::optional<std::string> commonPostPic;
    std::optional<std::string> largePostPic;

    BASE_MAPPING_RULES({
        {"commonPostPic", "common_post_pic"},
        {"largePostPic", "large_post_pic"},
    })
    BASE_OBJECT(ZQCFrsRecommendUserPostInfo, ZQCBaseItem, commonPostPic, largePostPic)
};
