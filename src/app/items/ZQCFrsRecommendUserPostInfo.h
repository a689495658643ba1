#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// A post picture of a recommended user.
class ZQCFrsRecommendUserPostInfo : public ZQCBaseItem {
public:
    ZQCFrsRecommendUserPostInfo() {
        addMappingRules({
            {"commonPostPic", "common_post_pic"},
            {"largePostPic", "large_post_pic"},
        });
    }

    std::optional<std::string> commonPostPic;
    std::optional<std::string> largePostPic;

    BASE_OBJECT(ZQCFrsRecommendUserPostInfo, ZQCBaseItem, commonPostPic, largePostPic)
};
