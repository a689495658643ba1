#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The forum's pinned notice line.
class ZQCFrsTopNotice : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> title;
    // Opened by a tap on the notice.
    std::optional<std::string> titleLink;
    std::optional<std::string> author;
    std::optional<std::string> reserveID;

    // No field at all: the reply carried an empty notice.
    bool isEmpty() const { return !title && !titleLink && !author && !reserveID; }

    BASE_MAPPING_RULES({
        {"title", "title"},
        {"titleLink", "title_link"},
        {"author", "author"},
        {"reserveID", "id"},
    })
    BASE_OBJECT(ZQCFrsTopNotice, ZQCIMBaseMessageItem, title, titleLink, author, reserveID)
};
