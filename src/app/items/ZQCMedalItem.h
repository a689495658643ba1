#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// A medal or member decoration icon of a user.
class ZQCMedalItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> iconURL;
    std::optional<std::string> iconName;
    std::optional<std::string> linkURL;

    BASE_MAPPING_RULES({
        {"iconURL", "icon"},
        {"iconName", "name"},
        {"linkURL", "url"},
    })
    BASE_OBJECT(ZQCMedalItem, ZQCIMBaseMessageItem, iconURL, iconName, linkURL)
};
