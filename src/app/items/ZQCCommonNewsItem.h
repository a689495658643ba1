/*
 * Holds the headline and link of one news entry, each filled independently, so either may be
 * missing.
 */
#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// A news link of a sports-event feature.
class ZQCCommonNewsItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> title;
    std::optional<std::string> url;

    BASE_MAPPING_RULES({
        {"title", "title"},
        {"url", "url"},
    })
    BASE_OBJECT(ZQCCommonNewsItem, ZQCIMBaseMessageItem, title, url)
};
