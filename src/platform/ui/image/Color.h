/*
 * Holds a colour as four doubles and builds it from fractions, bytes or hex digits. The factories
 * do not clamp what they are given; values outside 0...1 stay as they are until argb32 limits them
 * while packing. The hex route goes through rgb255, so both share one division by 255.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

namespace ui {

// A colour in device RGB with alpha, each component in 0...1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    static constexpr Color rgba(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    // Components 0...255, alpha 0...1.
    static constexpr Color rgb255(int r, int g, int b, double a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
    // 0xRRGGBB.
    static constexpr Color hex(uint32_t rgb, double a = 1) {
        // 0xFF8000 splits into 255, 128 and 0, giving red 1, green about 0.502 and blue 0.
        return rgb255(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                      static_cast<int>(rgb & 0xFF), a);
    }
    static constexpr Color white(double w, double a = 1) { return {w, w, w, a}; }
    // "#RRGGBB", "RRGGBB", "#AARRGGBB" and the three-digit forms; nothing for
    // anything else.
    static std::optional<Color> fromHexString(std::string_view text);

    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color opaqueWhite() { return {1, 1, 1, 1}; }
    static constexpr Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static constexpr Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static constexpr Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }

    // Replaces the alpha rather than multiplying the old one by it.
    constexpr Color withAlpha(double a) const { return {red, green, blue, a}; }
    // 8-bit components, rounded.
    uint32_t argb32() const;
    // Compares the doubles exactly, so gray() differs from rgb255(128, 128, 128) though both pack
    // to the same word.
    bool operator==(const Color&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Color& color);

} // namespace ui
