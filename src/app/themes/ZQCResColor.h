#pragma once

#include "platform/ui/image/Color.h"

#include <string>
#include <string_view>

// Colours of the current skin by one-letter key ("A", "B", ...) and colour
// group: the day skin ("DefaultRes") or the night skin ("NightRes"), which
// falls back to the day skin's colour for a key it lacks. A key without a
// colour reads as white, as a missing colour of a skin pack does.
namespace ZQCResColor {

enum class ColorType { Content = 0, BackgroundLine = 1, LinkTip = 2, Other = 3 };

// Posted on the main thread when the skin changes; views re-read colours.
inline constexpr const char* kResSwitchNotification = "kZQCResSwitchNotification";

ui::Color colorForKey(std::string_view key, ColorType type, double alpha = 1);
// With `isUseDefault`, the day skin's colour whatever the current skin.
ui::Color colorForKey(std::string_view key, ColorType type, double alpha, bool isUseDefault);
ui::Color contColorForKey(std::string_view key);
ui::Color bgLineColorForKey(std::string_view key);
ui::Color linkTipColorForKey(std::string_view key);
// The content colour as stored, "#rrggbb".
std::string contColorHexForKey(std::string_view key);

} // namespace ZQCResColor
