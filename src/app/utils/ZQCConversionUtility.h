#pragma once

#include <cstdint>
#include <string>

// Counts as the short texts of buttons and bars: "w" is ten thousand, "kw"
// ten million. In utils so that cells and screens share it.
class ZQCConversionUtility {
public:
    // 12345 gives "1.2w", 20000 "2w"; below 1 counts as 0.
    static std::string numberConversion(int32_t count);
    // 123456 gives "12w", 123456789 "12kw".
    static std::string numConversion(uint64_t count);
};
