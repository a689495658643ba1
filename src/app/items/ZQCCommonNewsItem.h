#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// A news link of a sports-event feature.
class ZQCCommonNewsItem : public ZQCIMBaseMessageItem {
public:
    ZQCCommonNewsItem() {
        addMappingRules({
            {"title", "title"},
            {"url", "url"},
        });
    }

    std::optional<std::string> title;
    std::optional<std::string> url;

    BASE_OBJECT(ZQCCommonNewsItem, ZQCIMBaseMessageItem, title, url)
};
