#pragma once

#include "app/items/ZQCTableViewItem.h"

#include <optional>
#include <string>

// A place: a row of the place picker and the place a post was sent from.
class ZQCLocationItem : public ZQCTableViewItem {
public:
    std::optional<std::string> lat;
    std::optional<std::string> lng;
    std::optional<std::string> name;
    std::optional<std::string> addr;
    // The place's identifier, sent back with a reply.
    std::optional<std::string> sn;
    // The row the user picked.
    bool isChecked = false;
    // Whether the place is to be shown with the post.
    bool showLocation = true;

    BASE_MAPPING_RULES({
        {"lat", "lat"},
        {"lng", "lng"},
        {"name", "name"},
        {"addr", "addr"},
        {"sn", "sn"},
    })
    BASE_OBJECT(ZQCLocationItem, ZQCTableViewItem, lat, lng, name, addr, sn, isChecked, showLocation)
};
