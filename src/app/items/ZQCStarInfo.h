#pragma once

#include "app/items/ZQCCommonFansItem.h"
#include "app/items/ZQCCommonTicketItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// The star (celebrity) block of a forum page.
class ZQCStarInfo : public ZQCIMBaseMessageItem {
public:
    // Non-zero: the forum page uses the star header.
    std::optional<base::Number> hasFrsStar;
    std::optional<std::string> top;
    std::optional<std::string> head;
    std::shared_ptr<ZQCCommonFansItem> fans;
    std::shared_ptr<ZQCCommonTicketItem> ticket;
    // The forum's name, set by the forum page for the ticket row.
    std::optional<std::string> baName;

    BASE_MAPPING_RULES({
        {"hasFrsStar", "has_frs_star"},
        {"top", "top"},
        {"head", "head"},
        {"fans", "fans"},
        {"ticket", "trade"},
    })
    BASE_OBJECT(ZQCStarInfo, ZQCIMBaseMessageItem, hasFrsStar, top, head, fans, ticket, baName)
};
