#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// One picture of a user's photo wall.
class ZQCUserPicsItem : public ZQCBaseItem {
public:
    ZQCUserPicsItem() {
        addMappingRules({
            {"bigPhotoURL", "big"},
            {"smallPhotoURL", "small"},
        });
    }

    std::optional<std::string> bigPhotoURL;
    std::optional<std::string> smallPhotoURL;

    BASE_OBJECT(ZQCUserPicsItem, ZQCBaseItem, bigPhotoURL, smallPhotoURL)
};
