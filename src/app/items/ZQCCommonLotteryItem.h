/*
 * Holds the link of a feature's lottery, which stays nullopt when the reply has none.
 */
#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The lottery of a sports-event feature.
class ZQCCommonLotteryItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> url;

    BASE_MAPPING_RULES({
        {"url", "url"},
    })
    BASE_OBJECT(ZQCCommonLotteryItem, ZQCIMBaseMessageItem, url)
};
