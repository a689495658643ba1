#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// A converted picture: its address and its id.
class ZQCPictureItem : public ZQCBaseItem {
public:
    std::optional<std::string> url;
    std::optional<std::string> pid;

    BASE_MAPPING_RULES({
        {"url", "url"},
        {"pid", "pid"},
    })
    BASE_OBJECT(ZQCPictureItem, ZQCBaseItem, url, pid)
};
