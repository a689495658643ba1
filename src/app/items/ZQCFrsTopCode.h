#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The gift-code row of a forum page.
class ZQCFrsTopCode : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> tcImageUrl;
    std::optional<std::string> tcGameLink;
    std::optional<std::string> tcSummary;
    // Opened in the in-app web page by a tap on the row.
    std::optional<std::string> tcCodeLink;
    // "1": the button reads "领号"; "2": "淘号".
    std::optional<std::string> tcGetType;
    std::optional<std::string> tcSurplusGift;
    std::optional<std::string> tcGiftWorth;

    BASE_MAPPING_RULES({
        {"tcImageUrl", "img_url"},
        {"tcGameLink", "game_link"},
        {"tcSummary", "summary"},
        {"tcCodeLink", "code_link"},
        {"tcGetType", "get_type"},
        {"tcSurplusGift", "surplusgift"},
        {"tcGiftWorth", "giftworth"},
    })
    BASE_OBJECT(ZQCFrsTopCode, ZQCIMBaseMessageItem, tcImageUrl, tcGameLink, tcSummary, tcCodeLink, tcGetType,
                tcSurplusGift, tcGiftWorth)
};
