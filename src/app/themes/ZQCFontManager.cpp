#include "app/themes/ZQCFontManager.h"

#include "app/themes/ZQCResColor.h"

namespace {
constexpr double kProbeFontSize = 14;
} // namespace

bool ZQCFontManager::hasRegisteredFontInSystem(const std::optional<std::string>& fontName) {
    return fontName && ui::Font::named(*fontName, kProbeFontSize).has_value();
}

ui::Font ZQCFontManager::loadFont(std::string_view name) {
    const std::string_view family = name.empty() ? std::string_view("Helvetica Neue") : name;
    const double size = name == "FZYingBiKaiShu-S15S" ? 15 : 14;
    return ui::Font::named(family, size).value_or(ui::Font::systemFont(kProbeFontSize));
}

std::string ZQCFontManager::loadRichFontColor(std::string_view color) {
    return color.empty() ? ZQCResColor::contColorHexForKey("F") : std::string(color);
}
