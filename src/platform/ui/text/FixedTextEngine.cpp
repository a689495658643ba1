/*
 * Works out font metrics and character advances by arithmetic on the point size and each
 * character's cell width, without consulting a real font.
 */
#include "platform/ui/text/FixedTextEngine.h"

#include "platform/ui/text/TextEngineCharacters.h"

#include "platform/base/TextWidth.h"

namespace ui {

bool FixedTextEngine::hasFontFamily(std::string_view name) const {
    return !name.empty();
}

FontMetrics FixedTextEngine::metrics(const Font& font) const {
    return {0.8 * font.pointSize(), 0.2 * font.pointSize(), 0};
}

std::vector<double> FixedTextEngine::characterAdvances(std::string_view text, const Font& font) const {
    std::vector<double> advances;
    for (const auto& character : composedCharacters(text)) {
        bool wide = base::displayWidth(text.substr(character.startByte, character.endByte - character.startByte)) >= 2;
        // One entry for each composed character, not for each byte: at size 12 a wide one adds 12,
        // another adds 6.
        advances.push_back(wide ? font.pointSize() : font.pointSize() / 2);
    }
    return advances;
}

} // namespace ui
