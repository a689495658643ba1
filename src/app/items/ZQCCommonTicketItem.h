#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The ticket offer of a celebrity forum.
class ZQCCommonTicketItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> ticketUrl;
    std::optional<std::string> ticketTime;

    BASE_MAPPING_RULES({
        {"ticketUrl", "url"},
        {"ticketTime", "time"},
    })
    BASE_OBJECT(ZQCCommonTicketItem, ZQCIMBaseMessageItem, ticketUrl, ticketTime)
};
