#include "platform/ui/text/PangoTextEngine.h"

#include "platform/ui/text/FontRegistry.h"
#include "platform/ui/text/PangoTextEngineContext.h"
#include "platform/ui/text/TextEngineCharacters.h"

#include "platform/base/Utf16.h"

#include <algorithm>
#include <string>

namespace ui {

namespace {

double points(int pangoUnits) {
    return static_cast<double>(pangoUnits) / PANGO_SCALE;
}

// Whether shaping the text's items alone would set it otherwise than a
// layout: tabs, and the line and paragraph separators U+2028 and U+2029.
bool needsLayout(std::string_view text) {
    return text.find('\t') != std::string_view::npos || text.find("\xE2\x80\xA8") != std::string_view::npos ||
           text.find("\xE2\x80\xA9") != std::string_view::npos;
}

// Adds the clusters of one shaped item to the advances of `characters`: a
// cluster, the glyphs that share a byte index, is as wide as its glyphs
// together (Pango's logical width of a cluster), and counts towards the
// composed character that holds its first byte.
void addClusters(std::vector<double>& advances, const std::vector<ComposedCharacter>& characters, size_t textSize,
                 const PangoItem& item, const PangoGlyphString& glyphs) {
    for (int g = 0; g < glyphs.num_glyphs;) {
        const int cluster = glyphs.log_clusters[g];
        int width = 0;
        for (; g < glyphs.num_glyphs && glyphs.log_clusters[g] == cluster; ++g)
            width += glyphs.glyphs[g].geometry.width;
        auto byte = static_cast<size_t>(item.offset + cluster);
        auto holder = std::upper_bound(characters.begin(), characters.end(), byte,
                                       [](size_t b, const ComposedCharacter& c) { return b < c.startByte; });
        if (holder != characters.begin() && byte < textSize)
            advances[static_cast<size_t>(std::prev(holder) - characters.begin())] += points(width);
    }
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
    GObjectPtr<PangoFont> loaded(pango_context_load_font(context, context_->knownDescription(font)));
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
    if (base::isValidUtf8(text))
        return shapedAdvances(text, composedCharacters(text), font);
    const std::string valid = base::wellFormedUtf8(text);
    return shapedAdvances(valid, composedCharacters(valid), font);
}

std::vector<double> PangoTextEngine::shapedAdvances(std::string_view text,
                                                    const std::vector<ComposedCharacter>& characters,
                                                    const Font& font) const {
    std::vector<double> advances(characters.size(), 0.0);
    if (characters.empty() || font.pointSize() <= 0)
        return advances;

    auto lock = context_->lock();
    PangoContext* context = context_->context();
    if (needsLayout(text)) {
        // A tab reaches the next tab stop of its line, and a line or
        // paragraph separator is set as a layout sets it, which only a
        // layout knows: the runs of its lines as it shaped them.
        auto layout = context_->layout(context, text, font);
        for (GSList* line = pango_layout_get_lines_readonly(layout.get()); line; line = line->next) {
            for (GSList* node = static_cast<PangoLayoutLine*>(line->data)->runs; node; node = node->next) {
                const auto* run = static_cast<const PangoGlyphItem*>(node->data);
                addClusters(advances, characters, text.size(), *run->item, *run->glyphs);
            }
        }
        return advances;
    }
    // Otherwise the text on one line needs its runs shaped, not a paragraph
    // laid out: the items a layout of the text would make (its base
    // direction taken from the text as a layout takes it, the context's
    // where the text has none), each shaped as a layout shapes it.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    PangoDirection direction = pango_find_base_dir(text.data(), static_cast<int>(text.size()));
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (direction == PANGO_DIRECTION_NEUTRAL)
        direction = pango_context_get_base_dir(context);
    GList* items = pango_itemize_with_base_dir(context, direction, text.data(), 0, static_cast<int>(text.size()),
                                               context_->fontAttributes(font), nullptr);
    PangoGlyphString* glyphs = pango_glyph_string_new();
    for (GList* node = items; node; node = node->next) {
        auto* item = static_cast<PangoItem*>(node->data);
        pango_shape_item(item, text.data(), static_cast<int>(text.size()), nullptr, glyphs, PANGO_SHAPE_NONE);
        addClusters(advances, characters, text.size(), *item, *glyphs);
    }
    pango_glyph_string_free(glyphs);
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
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
