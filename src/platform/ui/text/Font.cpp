/*
 * Builds font values and hands questions about families and metrics to the text engine that is
 * current at the time of the call.
 */
#include "platform/ui/text/Font.h"

#include "platform/ui/text/TextEngine.h"

namespace ui {

Font Font::systemFont(double size) {
    return Font(std::string(kSystemFamilyName), size, FontWeight::Regular);
}

Font Font::boldSystemFont(double size) {
    return Font(std::string(kSystemFamilyName), size, FontWeight::Bold);
}

std::optional<Font> Font::named(std::string_view name, double size) {
    if (name.empty() || !TextEngine::current()->hasFontFamily(name))
        return std::nullopt;
    // The name is kept as it was given, and the weight starts as Regular.
    return Font(std::string(name), size, FontWeight::Regular);
}

FontMetrics Font::metrics() const {
    return TextEngine::current()->metrics(*this);
}

std::ostream& operator<<(std::ostream& out, const Font& font) {
    return out << font.familyName() << (font.isBold() ? " Bold " : " ") << font.pointSize() << "pt";
}

} // namespace ui
