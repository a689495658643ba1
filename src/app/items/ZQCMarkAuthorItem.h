#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// The author of a stored thread.
class ZQCMarkAuthorItem : public ZQCBaseItem {
public:
    std::optional<std::string> uLzID;
    std::optional<std::string> uName;
    std::optional<std::string> uNameShow;

    BASE_MAPPING_RULES({
        {"uLzID", "lz_uid"},
        {"uName", "name"},
        {"uNameShow", "name_show"},
    })
    BASE_OBJECT(ZQCMarkAuthorItem, ZQCBaseItem, uLzID, uName, uNameShow)
};
