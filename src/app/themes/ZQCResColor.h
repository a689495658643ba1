#pragma once

#include "platform/ui/image/Color.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

// Colours of the current skin by one-letter key ("A", "B", ...) and colour
// group. The day skin ("DefaultRes") is built in; another skin takes the
// colours its resource pack installs, and the day skin's while it has none.
// A key without a colour reads as white, as a missing colour of a skin pack
// does. Safe from any thread.
namespace ZQCResColor {

enum class ColorType { Content = 0, BackgroundLine = 1, LinkTip = 2, Other = 3 };

// A skin's colours: "#rrggbb" texts by key, one table per colour type.
struct SkinColors {
    std::map<std::string, std::string, std::less<>> content;
    std::map<std::string, std::string, std::less<>> backgroundLine;
    std::map<std::string, std::string, std::less<>> linkTip;
    std::map<std::string, std::string, std::less<>> other;
};
// Installs the colours of the skin `bundleName` (replacing earlier ones).
void setSkinColors(const std::string& bundleName, SkinColors colors);
// The skin whose colours colorForKey answers; ZQCResManager sets it.
void useSkin(const std::string& bundleName);
// Drops every installed skin and goes back to the day skin.
void resetForTesting();

// Posted on the main thread when the skin changes; views re-read colours.
inline constexpr const char* kResSwitchNotification = "kZQCResSwitchNotification";

ui::Color colorForKey(std::string_view key, ColorType type, double alpha = 1);
// With `isUseDefault`, the day skin's colour whatever skin is current.
ui::Color colorForKey(std::string_view key, ColorType type, double alpha, bool isUseDefault);
ui::Color contColorForKey(std::string_view key);
ui::Color bgLineColorForKey(std::string_view key);
ui::Color linkTipColorForKey(std::string_view key);
// The content colour as stored, "#rrggbb".
std::string contColorHexForKey(std::string_view key);

} // namespace ZQCResColor
