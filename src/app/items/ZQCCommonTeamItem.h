#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// A team of a sports-event game.
class ZQCCommonTeamItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> name;
    std::optional<std::string> logo_url;

    BASE_MAPPING_RULES({
        {"name", "name"},
        {"logo_url", "logo_url"},
    })
    BASE_OBJECT(ZQCCommonTeamItem, ZQCIMBaseMessageItem, name, logo_url)
};
