#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The news row of a forum page.
class ZQCFrsNewsInfo : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> niNewsLink;
    std::optional<std::string> niSummary;

    BASE_MAPPING_RULES({
        {"niNewsLink", "news_link"},
        {"niSummary", "summary"},
    })
    BASE_OBJECT(ZQCFrsNewsInfo, ZQCIMBaseMessageItem, niNewsLink, niSummary)
};
