#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The news link of a thread.
class ZQCPBNewsInfoItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> newsLink;
    std::optional<std::string> summary;
    std::optional<std::string> position;

    BASE_MAPPING_RULES({
        {"newsLink", "news_link"},
        {"summary", "summary"},
        {"position", "position"},
    })
    BASE_OBJECT(ZQCPBNewsInfoItem, ZQCIMBaseMessageItem, newsLink, summary, position)
};
