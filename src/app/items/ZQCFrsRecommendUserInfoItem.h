#pragma once

#include "app/items/ZQCFrsRecommendUserBarInfo.h"
#include "app/items/ZQCFrsRecommendUserPostInfo.h"
#include "app/items/ZQCFrsUserInfoItem.h"
#include "app/items/ZQCBaseItem.h"

#include <memory>
#include <optional>
#include <string>

// The recommended user shown in a forum's information.
class ZQCFrsRecommendUserInfoItem : public ZQCBaseItem {
public:
    std::shared_ptr<ZQCFrsUserInfoItem> userInfoItem;
    std::shared_ptr<base::Array> forumInfo;
    std::shared_ptr<base::Array> postInfo;
    std::optional<std::string> posName;
    std::optional<std::string> message;
    // Row height, written by the recommendation cell.
    double recommendUserItemHeight = 0;

    BASE_MAPPING_RULES({
        {"userInfoItem", "user_info"},
        {"forumInfo", "common_forum", &ZQCFrsRecommendUserBarInfo::staticClassInfo},
        {"postInfo", "post_info", &ZQCFrsRecommendUserPostInfo::staticClassInfo},
        {"posName", "pos_name"},
        {"message", "message"},
    })
    BASE_OBJECT(ZQCFrsRecommendUserInfoItem, ZQCBaseItem, userInfoItem, forumInfo, postInfo, posName, message,
                recommendUserItemHeight)
};
