#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// A forum the viewer and a recommended user have in common.
class ZQCFrsRecommendUserBarInfo : public ZQCBaseItem {
public:
    std::optional<std::string> commonForum;

    BASE_MAPPING_RULES({
        {"commonForum", "common_forum"},
    })
    BASE_OBJECT(ZQCFrsRecommendUserBarInfo, ZQCBaseItem, commonForum)
};
