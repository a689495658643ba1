#pragma once

#include <optional>
#include <string>

// The fonts installed on this device, as the skins and signatures name them.
class ZQCFontManager {
public:
    // Whether a font of that name can be made (tried at 14 points); never
    // for no name.
    static bool hasRegisteredFontInSystem(const std::optional<std::string>& fontName);
};
