/*
 * Maps six optional texts from keys of the same names.
 */
#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// An entry of a celebrity forum's star area.
class ZQCStarActivityItem : public ZQCBaseItem {
public:
    std::optional<std::string> icon;
    std::optional<std::string> title;
    // Convert it before ordering entries by it, because as texts "10" sorts before "9".
    std::optional<std::string> weight;
    std::optional<std::string> type;
    std::optional<std::string> url;
    std::optional<std::string> time;

    BASE_MAPPING_RULES({
        {"icon", "icon"},
        {"title", "title"},
        {"weight", "weight"},
        {"type", "type"},
        {"url", "url"},
        {"time", "time"},
    })
    BASE_OBJECT(ZQCStarActivityItem, ZQCBaseItem, icon, title, weight, type, url, time)
};
