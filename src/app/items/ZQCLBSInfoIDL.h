#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// Where another user was last seen: distance text, report time, hidden flag.
class ZQCLBSInfoIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> distance;
    std::optional<std::string> updateTimestamp;
    std::optional<std::string> isHide;

    // How long ago a report time (Unix seconds as text) was: "刚刚", minutes,
    // hours, days, or "1个月前" from 30 days on; empty for nothing.
    static std::string convertLBSDateIntervalToStringWith(const std::optional<std::string>& interval);
    // The text shown under another user's name: "隐身" when hidden, else the
    // distance and the report time, or nothing when either is missing.
    std::string description() const override;

    BASE_MAPPING_RULES({
        {"distance", "distance"},
        {"updateTimestamp", "time"},
        {"isHide", "is_hide"},
    })
    BASE_OBJECT(ZQCLBSInfoIDL, ZQCIMBaseMessageItem, distance, updateTimestamp, isHide)
};
