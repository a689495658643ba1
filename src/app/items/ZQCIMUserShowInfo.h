#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// A member decoration icon of a chat user.
class ZQCIMUserShowInfo : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> icon;
    std::optional<std::string> name;
    std::optional<std::string> url;

    BASE_MAPPING_RULES({
        {"icon", "icon"},
        {"name", "name"},
        {"url", "url"},
    })
    BASE_OBJECT(ZQCIMUserShowInfo, ZQCIMBaseMessageItem, icon, name, url)
};
