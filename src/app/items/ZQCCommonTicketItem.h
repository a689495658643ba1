#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The ticket offer of a celebrity forum.
class ZQCCommonTicketItem : public ZQCIMBaseMessageItem {
public:
    ZQCCommonTicketItem() {
        addMappingRules({
            {"ticketUrl", "url"},
            {"ticketTime", "time"},
        });
    }

    std::optional<std::string> ticketUrl;
    std::optional<std::string> ticketTime;

    BASE_OBJECT(ZQCCommonTicketItem, ZQCIMBaseMessageItem, ticketUrl, ticketTime)
};
