/*
 * Holds a fan club's times, state and number as text read from the reply.
 */
#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The fan club of a celebrity forum.
class ZQCCommonFansItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> startTime;
    std::optional<std::string> leftTime;
    std::optional<std::string> open;
    // A flag kept as text: "0" still makes the optional hold a value, so compare the text and not
    // just its presence.
    std::optional<std::string> isGet;
    std::optional<std::string> num;

    BASE_MAPPING_RULES({
        {"startTime", "start_time"},
        {"leftTime", "left_time"},
        {"open", "open"},
        {"isGet", "is_get"},
        {"num", "num"},
    })
    BASE_OBJECT(ZQCCommonFansItem, ZQCIMBaseMessageItem, startTime, leftTime, open, isGet, num)
};
