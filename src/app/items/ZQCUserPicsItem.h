#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// One picture of a user's photo wall.
class ZQCUserPicsItem : public ZQCBaseItem {
public:
    std::optional<std::string> bigPhotoURL;
    std::optional<std::string> smallPhotoURL;

    BASE_MAPPING_RULES({
        {"bigPhotoURL", "big"},
        {"smallPhotoURL", "small"},
    })
    BASE_OBJECT(ZQCUserPicsItem, ZQCBaseItem, bigPhotoURL, smallPhotoURL)
};
