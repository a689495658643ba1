#pragma once

#include "platform/ui/text/Font.h"

#include <optional>
#include <string>
#include <string_view>

// The fonts installed on this device, as the skins and signature tails name them.
class ZQCFontManager {
public:
    // Whether a font of that name can be made (tried at 14 points); never
    // for no name.
    static bool hasRegisteredFontInSystem(const std::optional<std::string>& fontName);
    // The named font at 15 points for "FZYingBiKaiShu-S15S" and 14 for the
    // others, "Helvetica Neue" for an empty name; the system font of 14 points
    // when the font is missing.
    static ui::Font loadFont(std::string_view name);
    // The colour text itself, or the skin's content colour "F" as hexadecimal
    // text when it is empty.
    static std::string loadRichFontColor(std::string_view color);
};
