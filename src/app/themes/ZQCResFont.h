#pragma once

#include "platform/ui/text/Font.h"

#include <string_view>

// Fonts of the current skin by one-letter key; an unknown key gives the
// system font of 14 points.
namespace ZQCResFont {

ui::Font fontForKey(std::string_view key);
ui::Font boldFontForKey(std::string_view key);

} // namespace ZQCResFont
