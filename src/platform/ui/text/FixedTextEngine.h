#pragma once

#include "platform/ui/text/TextEngine.h"

namespace ui {

// Metrics that can be worked out by hand, for tests. In a font of size s:
// every composed character whose base is wide (CJK ideographs, kana,
// Hangul, fullwidth forms and emoji, as base::displayWidth counts two cells)
// advances s, every other one (a letter with its marks, a space, "…")
// advances s / 2; ascent 0.8 s, descent 0.2 s, no leading, so a line is s
// high. Weight changes nothing. Every non-empty family name is known.
class FixedTextEngine final : public TextEngine {
public:
    bool hasFontFamily(std::string_view name) const override;
    FontMetrics metrics(const Font& font) const override;
    std::vector<double> characterAdvances(std::string_view text, const Font& font) const override;
};

} // namespace ui
