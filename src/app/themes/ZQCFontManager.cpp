#include "app/themes/ZQCFontManager.h"

#include "platform/ui/text/Font.h"

namespace {
constexpr double kProbeFontSize = 14;
} // namespace

bool ZQCFontManager::hasRegisteredFontInSystem(const std::optional<std::string>& fontName) {
    return fontName && ui::Font::named(*fontName, kProbeFontSize).has_value();
}
