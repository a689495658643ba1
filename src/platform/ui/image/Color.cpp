/*
 * Converts colours between hexadecimal text and unit doubles, and packs them into one 32-bit word
 * with alpha in the top byte.
 */
#include "platform/ui/image/Color.h"

#include "platform/base/StringNumbers.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Clamping comes before the scaling, so a result never exceeds 255 and cannot spill into the
// neighbouring byte of the packed word; 0.5 gives 127.5, which rounds to 128.
uint32_t channel(double value) { return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }

} // namespace

std::optional<Color> Color::fromHexString(std::string_view text) {
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 6 && text.size() != 8)
        return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        int digit = base::hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    if (text.size() == 3) {
        // Repeats the digit in both halves of the byte, so 8 becomes 0x88 and F becomes 0xFF.
        auto expand = [](uint32_t d) { return static_cast<int>(d << 4 | d); };
        return rgb255(expand(value >> 8 & 0xF), expand(value >> 4 & 0xF), expand(value & 0xF));
    }
    if (text.size() == 6)
        return hex(value);
    return hex(value & 0xFFFFFF, ((value >> 24) & 0xFF) / 255.0);
}

uint32_t Color::argb32() const {
    return channel(alpha) << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << "rgba(" << c.red << ", " << c.green << ", " << c.blue << ", " << c.alpha << ")";
}

} // namespace ui
