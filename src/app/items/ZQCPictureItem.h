#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// A converted picture: its address and its id.
class ZQCPictureItem : public ZQCBaseItem {
public:
    ZQCPictureItem() {
        addMappingRules({
            {"url", "url"},
            {"pid", "pid"},
        });
    }

    std::optional<std::string> url;
    std::optional<std::string> pid;

    BASE_OBJECT(ZQCPictureItem, ZQCBaseItem, url, pid)
};
