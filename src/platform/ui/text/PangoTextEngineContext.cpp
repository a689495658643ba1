/*
 * Keeps one Pango font map, the context used for measuring, and caches of metrics, family names,
 * descriptions and attribute lists per font. context() is where a change in FontRegistry is
 * noticed and the caches dropped, so callers go through it before using the cached lookups, which
 * do not check for themselves. Drawing gets a fresh context on the same font map with the same
 * settings, so that text is drawn as it was measured.
 */
#include "platform/ui/text/PangoTextEngineContext.h"

#include "platform/ui/text/FontRegistry.h"

#include <pango/pangofc-fontmap.h>

#include <algorithm>

namespace ui {

PangoTextEngineContext::PangoTextEngineContext()
    : fontMap_(pango_cairo_font_map_new()), context_(pango_font_map_create_context(fontMap_.get())),
      fontGeneration_(FontRegistry::generation()) {
    configure(context_.get());
}

PangoTextEngineContext::~PangoTextEngineContext() = default;

void PangoTextEngineContext::configure(PangoContext* context) const {
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting or rounding, advances stay fractional and grow nearly in step with the font
    // size, which Label's shrinking starts from.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    // Han characters take their Chinese forms.
    pango_context_set_language(context, pango_language_from_string("zh-cn"));
}

PangoContext* PangoTextEngineContext::context() {
    uint64_t generation = FontRegistry::generation();
    if (generation != fontGeneration_) {
        // The number was read before the refresh, so a font registered meanwhile raises it again
        // and the next call refreshes once more.
        fontGeneration_ = generation;
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_.get()));
        pango_context_changed(context_.get());
        families_.clear();
        metrics_.clear();
        attributes_.clear();
        descriptions_.clear();
    }
    return context_.get();
}

// Matches the whole font, size included, so each shrunk size has its own entry. The pointer leads
// into the cache and must not be kept past the next context() call.
const FontMetrics* PangoTextEngineContext::knownMetrics(const Font& font) const {
    for (const auto& [known, metrics] : metrics_) {
        if (known == font)
            return &metrics;
    }
    return nullptr;
}

void PangoTextEngineContext::keepMetrics(const Font& font, const FontMetrics& metrics) {
    metrics_.emplace_back(font, metrics);
}

GObjectPtr<PangoContext> PangoTextEngineContext::drawingContext(cairo_t* cairo) {
    // Called for its effect: the font map must know newly registered fonts before a context is
    // made from it.
    context();
    GObjectPtr<PangoContext> drawing(pango_font_map_create_context(fontMap_.get()));
    configure(drawing.get());
    // Adapts the context to cairo's transformation and target, which is why the shared measuring
    // context is not used here.
    pango_cairo_update_context(cairo, drawing.get());
    return drawing;
}

FontDescriptionPtr PangoTextEngineContext::description(const Font& font) {
    FontDescriptionPtr description(pango_font_description_new());
    if (font.isSystemFont()) {
        pango_font_description_set_family(description.get(), kSystemFamilies);
    } else {
        auto known = std::find_if(families_.begin(), families_.end(),
                                  [&](const auto& entry) { return entry.first == font.familyName(); });
        if (known == families_.end()) {
            // A name the registry does not know is passed on as it is, for fontconfig to match.
            families_.emplace_back(font.familyName(),
                                   FontRegistry::familyName(font.familyName()).value_or(font.familyName()));
            known = std::prev(families_.end());
        }
        pango_font_description_set_family(description.get(), known->second.c_str());
    }
    pango_font_description_set_weight(description.get(), font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is not scaled by the font map's resolution, so one point stays one cairo
    // unit: 17 points become 17 × 1024 = 17408 Pango units.
    pango_font_description_set_absolute_size(description.get(), font.pointSize() * PANGO_SCALE);
    return description;
}

const PangoFontDescription* PangoTextEngineContext::knownDescription(const Font& font) {
    for (const auto& [known, description] : descriptions_) {
        if (known == font)
            return description.get();
    }
    return descriptions_.emplace_back(font, description(font)).second.get();
}

PangoAttrList* PangoTextEngineContext::fontAttributes(const Font& font) {
    for (const auto& [known, list] : attributes_) {
        if (known == font)
            return list.get();
    }
    PangoAttrList* list = pango_attr_list_new();
    attributes_.emplace_back(font, list);
    // A new attribute covers all text by default, so one list serves any string in this font. The
    // list takes ownership of the attribute.
    pango_attr_list_insert(list, pango_attr_font_desc_new(knownDescription(font)));
    return list;
}

GObjectPtr<PangoLayout> PangoTextEngineContext::layout(PangoContext* context, std::string_view text, const Font& font) {
    GObjectPtr<PangoLayout> layout(pango_layout_new(context));
    pango_layout_set_font_description(layout.get(), knownDescription(font));
    // Keeps line breaks in the text from starting new paragraphs.
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
}

} // namespace ui
