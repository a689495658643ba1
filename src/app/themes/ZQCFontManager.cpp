#include "app/themes/ZQCFontManager.h"

#include "app/themes/ZQCResColor.h"

namespace ZQCFontManager {

ui::Font loadFont(std::string_view name) {
    const std::string_view family = name.empty() ? std::string_view("Helvetica Neue") : name;
    const double size = name == "FZYingBiKaiShu-S15S" ? 15 : 14;
    return ui::Font::named(family, size).value_or(ui::Font::systemFont(14));
}

std::string loadRichFontColor(std::string_view color) {
    return color.empty() ? ZQCResColor::contColorHexForKey("F") : std::string(color);
}

} // namespace ZQCFontManager
