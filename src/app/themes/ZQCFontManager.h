#pragma once

#include "platform/ui/text/Font.h"

#include <string>
#include <string_view>

// The fonts of signature tails.
namespace ZQCFontManager {

// The named font at 15 points for "FZYingBiKaiShu-S15S" and 14 for the
// others, "Helvetica Neue" for an empty name; the system font of 14 points
// when the font is missing.
ui::Font loadFont(std::string_view name);
// The colour text itself, or the skin's content colour "F" as hexadecimal
// text when it is empty.
std::string loadRichFontColor(std::string_view color);

} // namespace ZQCFontManager
