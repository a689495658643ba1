#include "platform/ui/text/PangoTextEngine.h"

#include "platform/ui/text/FontRegistry.h"
#include "platform/ui/text/PangoTextEngineContext.h"
#include "platform/ui/text/TextEngineCharacters.h"

#include "platform/base/Utf16.h"

#include <algorithm>

namespace ui {

namespace {

double points(int pangoUnits) {
    return static_cast<double>(pangoUnits) / PANGO_SCALE;
}

} // namespace

PangoTextEngine::PangoTextEngine() : context_(std::make_unique<PangoTextEngineContext>()) {
}

PangoTextEngine::~PangoTextEngine() = default;

bool PangoTextEngine::hasFontFamily(std::string_view name) const {
    return name == Font::kSystemFamilyName || FontRegistry::isRegistered(name);
}

FontMetrics PangoTextEngine::metrics(const Font& font) const {
    if (font.pointSize() <= 0)
        return {};
    auto lock = context_->lock();
    PangoContext* context = context_->context();
    if (const FontMetrics* known = context_->knownMetrics(font))
        return *known;
    auto description = context_->description(font);
    GObjectPtr<PangoFont> loaded(pango_context_load_font(context, description.get()));
    if (!loaded)
        return {};
    PangoFontMetrics* fontMetrics = pango_font_get_metrics(loaded.get(), nullptr);
    FontMetrics metrics{points(pango_font_metrics_get_ascent(fontMetrics)),
                        points(pango_font_metrics_get_descent(fontMetrics)), 0};
    metrics.leading = std::max(0.0, points(pango_font_metrics_get_height(fontMetrics)) - metrics.lineHeight());
    pango_font_metrics_unref(fontMetrics);
    context_->keepMetrics(font, metrics);
    return metrics;
}

std::vector<double> PangoTextEngine::characterAdvances(std::string_view text, const Font& font) const {
    // Pango takes valid UTF-8 only.
    std::string valid = base::wellFormedUtf8(text);
    auto characters = composedCharacters(valid);
    std::vector<double> advances(characters.size(), 0.0);
    if (characters.empty() || font.pointSize() <= 0)
        return advances;

    auto lock = context_->lock();
    auto layout = context_->layout(context_->context(), valid, font);
    PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
    do {
        PangoRectangle logical;
        pango_layout_iter_get_cluster_extents(iter, nullptr, &logical);
        // A glyph cluster (Pango's byte index) counts towards the composed
        // character that holds its first byte.
        auto byte = static_cast<size_t>(pango_layout_iter_get_index(iter));
        auto holder = std::upper_bound(characters.begin(), characters.end(), byte,
                                       [](size_t b, const ComposedCharacter& c) { return b < c.startByte; });
        if (holder != characters.begin() && byte < valid.size())
            advances[static_cast<size_t>(std::prev(holder) - characters.begin())] += points(logical.width);
    } while (pango_layout_iter_next_cluster(iter));
    pango_layout_iter_free(iter);
    return advances;
}

std::vector<std::string> PangoTextEngine::resolvedFamilies(std::string_view text, const Font& font) const {
    std::string valid = base::wellFormedUtf8(text);
    std::vector<std::string> families;
    auto lock = context_->lock();
    auto layout = context_->layout(context_->context(), valid, font);
    PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run || !run->item->analysis.font)
            continue;
        FontDescriptionPtr described(pango_font_describe(run->item->analysis.font));
        const char* family = pango_font_description_get_family(described.get());
        if (family && std::find(families.begin(), families.end(), family) == families.end())
            families.emplace_back(family);
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return families;
}

} // namespace ui
