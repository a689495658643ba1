#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zqtest {

// A GIF of one-pixel frames on a canvas of the given size, each frame with
// its delay in hundredths of a second, and a loop count when given.
inline std::vector<uint8_t> gifBytes(const std::vector<int>& delays, std::optional<int> loops = std::nullopt,
                                     int width = 1, int height = 1) {
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    auto le16 = [&](int value) {
        out.push_back(static_cast<uint8_t>(value & 0xFF));
        out.push_back(static_cast<uint8_t>(value >> 8));
    };
    le16(width);
    le16(height);
    out.insert(out.end(), {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF});
    if (loops) {
        out.insert(out.end(), {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1});
        le16(*loops);
        out.push_back(0);
    }
    for (int delay : delays) {
        out.insert(out.end(), {0x21, 0xF9, 4, 0});
        le16(delay);
        out.insert(out.end(), {0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0});
    }
    out.push_back(0x3B);
    return out;
}

} // namespace zqtest
