#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// A forum the viewer and a recommended user have in common.
class ZQCFrsRecommendUserBarInfo : public ZQCBaseItem {
public:
    ZQCFrsRecommendUserBarInfo() { addMappingRuleProperty("commonForum", "common_forum"); }

    std::optional<std::string> commonForum;

    BASE_OBJECT(ZQCFrsRecommendUserBarInfo, ZQCBaseItem, commonForum)
};
