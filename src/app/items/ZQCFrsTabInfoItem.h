#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One tab of the forum page.
class ZQCFrsTabInfoItem : public ZQCIMBaseMessageItem {
public:
    // "0" for the page's own tabs.
    std::optional<std::string> tabType;
    std::optional<std::string> tabUrl;
    // "1" threads, "2" hot, "3" members, "4" groups.
    std::optional<std::string> tabId;
    std::optional<std::string> tabName;

    BASE_MAPPING_RULES({
        {"tabType", "tab_type"},
        {"tabUrl", "tab_url"},
        {"tabId", "tab_id"},
        {"tabName", "tab_name"},
    })
    BASE_OBJECT(ZQCFrsTabInfoItem, ZQCIMBaseMessageItem, tabType, tabUrl, tabId, tabName)
};
