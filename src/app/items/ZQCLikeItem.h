#pragma once

#include "app/items/ZQCRecommendItem.h"
#include "app/items/ZQCBaseItem.h"

#include <memory>
#include <optional>
#include <string>

// The answer of liking a forum.
class ZQCLikeItem : public ZQCBaseItem {
public:
    // 0 success; 22 already liked.
    std::optional<base::Number> errorCode;
    std::optional<std::string> errMsg;
    std::shared_ptr<base::Dictionary> info;
    std::shared_ptr<base::Array> feed_forum;

    BASE_MAPPING_RULES({
        {"errorCode", "error_code"},
        {"errMsg", "error_msg"},
        {"info", "info"},
        {"feed_forum", "feed_forum", &ZQCRecommendItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCLikeItem, ZQCBaseItem, errorCode, errMsg, info, feed_forum)
};
