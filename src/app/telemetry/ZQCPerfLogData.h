#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What every performance record shares: the log id that ties the records of
// one screen or action together, and the sub-type saying what it measures.
class ZQCPerfLogData {
public:
    enum SubType : int64_t {
        kSubTypePb = 100,
        kSubTypeFrs = 101,
        kSubTypeImage = 102,
        kSubTypeIM = 103,
        kSubTypeLaunch = 104,
    };

    // 0 while nobody set it.
    int32_t logID = 0;
    int64_t subType = 0;

    // "pb", "frs", "image", "im" or "startt"; nothing for any other sub-type,
    // and a record without its word is not logged.
    std::optional<std::string> getSubTypeString() const;
};
