/*
 * Holds the contest's totals and links as text read from the reply.
 */
#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The prediction contest of a sports-event feature.
class ZQCCommonPKItem : public ZQCIMBaseMessageItem {
public:
    // The fields here are spelled exactly like their reply keys, so both columns of the rules
    // match.
    std::optional<std::string> sum_game;
    std::optional<std::string> sum_bonus;
    std::optional<std::string> prize_url;
    std::optional<std::string> url;

    BASE_MAPPING_RULES({
        {"sum_game", "sum_game"},
        {"sum_bonus", "sum_bonus"},
        {"prize_url", "prize_url"},
        {"url", "url"},
    })
    BASE_OBJECT(ZQCCommonPKItem, ZQCIMBaseMessageItem, sum_game, sum_bonus, prize_url, url)
};
