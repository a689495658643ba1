#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// Widths of text in character cells.

// Cells on a terminal-like grid: each composed character sequence takes two
// cells when its base is East Asian wide or fullwidth (CJK, kana, Hangul,
// most emoji), and one otherwise.
size_t displayWidth(std::string_view text);
// Whether a composed character with this base takes two cells.
bool isWideCharacter(char32_t base);

// The system's own width count: each UTF-16 unit below 128 counts 1 and
// every other unit 2, so a CJK character counts 2 and a character outside
// the basic plane 4.
size_t halfWidthUnits(std::string_view text);
// The longest prefix whose halfWidthUnits() is at most `maxUnits`. It ends
// between code points, so a budget that would take half a surrogate pair
// takes none of it.
std::string prefixWithinHalfWidthUnits(std::string_view text, size_t maxUnits);

} // namespace base
