#pragma once

#include "platform/ui/image/Color.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Colours from numbers and hexadecimal text, and their text forms. The UI
// layer's colours are device RGB, so every colour has RGB components.
namespace MXPExtension {

// Red in bits 16-23, green 8-15, blue 0-7; higher bits ignored.
ui::Color colorWithRGBHex(uint32_t hex, double alpha = 1);
inline ui::Color colourWithRGBHex(uint32_t hex, double alpha = 1) {
    return colorWithRGBHex(hex, alpha);
}

// Reads a hexadecimal number after any leading blanks and an optional "0x"
// or "0X", up to the first other character ("9bafcc", "0x9bafcc",
// "D1D6DC"); nothing when no digit comes first, so "#9bafcc" gives nothing.
std::optional<ui::Color> colourWithHexString(std::string_view text, double alpha = 1);

// The colour space models, numbered as the platform numbers them.
inline constexpr int kColorSpaceModelUnknown = -1;
inline constexpr int kColorSpaceModelMonochrome = 0;
inline constexpr int kColorSpaceModelRGB = 1;

int colorSpaceModel(const ui::Color& color);
// The platform's name of a model ("kCGColorSpaceModelRGB", ...); "Not a
// valid color space" for numbers outside -1...6.
std::string colorSpaceModelName(int model);
std::string colorSpaceString(const ui::Color& color);

std::array<float, 4> arrayFromRGBAComponents(const ui::Color& color);
// Components clamped to 0...1, times 255, rounded half away from zero.
uint32_t rgbHex(const ui::Color& color);
// Six upper-case digits.
std::string hexStringFromColor(const ui::Color& color);
// "{r, g, b, a}" with three decimals.
std::string stringFromColor(const ui::Color& color);

// A colour whose components are each drawn evenly from 0...1, opaque.
ui::Color randomColor();

} // namespace MXPExtension
