#pragma once

#include "platform/ui/text/TextEngine.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class PangoTextEngineContext;
struct ComposedCharacter;

// Real fonts through Pango, fontconfig and cairo, in points (1 point = 1
// cairo user unit). The system font is DejaVu Sans for Latin text with
// WenQuanYi Micro Hei for Chinese, and any character neither covers falls
// back to another installed font. Named fonts are those fontconfig lists,
// including files added through FontRegistry. Metrics are those of the
// first font of a family list; advances come from shaping each run whole,
// so kerning inside a run counts.
class PangoTextEngine final : public TextEngine {
public:
    PangoTextEngine();
    ~PangoTextEngine() override;

    bool hasFontFamily(std::string_view name) const override;
    FontMetrics metrics(const Font& font) const override;
    std::vector<double> characterAdvances(std::string_view text, const Font& font) const override;

    // The families of the fonts that draw `text` in `font` after fallback,
    // in order of first use.
    std::vector<std::string> resolvedFamilies(std::string_view text, const Font& font) const;

    PangoTextEngineContext& context() const { return *context_; }

private:
    // `text` is well-formed UTF-8, split into `characters`.
    std::vector<double> shapedAdvances(std::string_view text, const std::vector<ComposedCharacter>& characters,
                                       const Font& font) const;

    std::unique_ptr<PangoTextEngineContext> context_;
};

} // namespace ui
