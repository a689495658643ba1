/*
 * Draws a finished text layout onto a cairo surface through Pango. drawLayout() walks the lines
 * and their runs, and drawStretch() sets one piece of text at a baseline point: a whole run, or a
 * single character of a justified line. Positions come from the layout, so Pango only supplies the
 * glyphs. The Pango objects belong to the engine drawingEngine() picks, and its lock is held for
 * the whole drawing.
 */
#include "platform/ui/text/PangoTextEngineDrawing.h"

#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/text/PangoTextEngineContext.h"
#include "platform/ui/text/TextEngineCharacters.h"
#include "platform/ui/text/TextLayout.h"

#include <algorithm>

namespace ui {

namespace {

// The current engine when it has real fonts; text laid out by another
// engine is drawn with a shared one.
std::shared_ptr<PangoTextEngine> drawingEngine() {
    if (auto current = std::dynamic_pointer_cast<PangoTextEngine>(TextEngine::current()))
        return current;
    // Made on the first call that finds no Pango engine installed, then kept, so later calls reuse
    // its font map.
    static const auto shared = std::make_shared<PangoTextEngine>();
    return shared;
}

guint16 channel16(double value) {
    return static_cast<guint16>(std::clamp(value, 0.0, 1.0) * 65535);
}

void drawStretch(cairo_t* cairo, PangoTextEngineContext& engine, PangoContext* context, const GlyphRun& run,
                 std::string_view text, Point baselineStart) {
    auto layout = engine.layout(context, text, run.font);
    UnderlineStyle underline = run.attributes.underlineStyle.value_or(UnderlineStyle::None);
    if (underline != UnderlineStyle::None) {
        PangoAttrList* list = pango_attr_list_new();
        pango_attr_list_insert(list,
                               pango_attr_underline_new(underline == UnderlineStyle::Double ? PANGO_UNDERLINE_DOUBLE
                                                                                            : PANGO_UNDERLINE_SINGLE));
        if (const auto& color = run.attributes.underlineColor)
            pango_attr_list_insert(list, pango_attr_underline_color_new(channel16(color->red), channel16(color->green),
                                                                        channel16(color->blue)));
        pango_layout_set_attributes(layout.get(), list);
        // The layout holds its own reference to the list, so the one from pango_attr_list_new() is
        // dropped here.
        pango_attr_list_unref(list);
    }
    // Pango draws a layout from its top-left corner, so the baseline's depth is taken off. With
    // PANGO_SCALE at 1024, a baseline of 12288 units is 12 points, and a baseline start at y 20
    // puts the top at y 8.
    double baseline = static_cast<double>(pango_layout_get_baseline(layout.get())) / PANGO_SCALE;
    cairo_move_to(cairo, baselineStart.x, baselineStart.y - baseline);
    pango_cairo_show_layout(cairo, layout.get());
}

} // namespace

void drawLayout(cairo_t* cairo, const TextLayout& layout, Point origin) {
    auto engine = drawingEngine();
    PangoTextEngineContext& engineContext = engine->context();
    // Declared after the engine and before the context, so on return the context is released under
    // the lock, and the lock before the engine reference.
    auto lock = engineContext.lock();
    auto context = engineContext.drawingContext(cairo);
    cairo_save(cairo);
    for (const auto& line : layout.lines()) {
        Point lineOrigin{origin.x + line.origin.x, origin.y + line.origin.y};
        for (const auto& run : line.runs) {
            if (run.attributes.inlineObject || run.text.empty())
                continue;
            Color color = run.attributes.foregroundColor.value_or(Color::black());
            cairo_set_source_rgba(cairo, color.red, color.green, color.blue, color.alpha);
            if (!line.justified) {
                drawStretch(cairo, engineContext, context.get(), run, run.text,
                            {lineOrigin.x + run.xOffset, lineOrigin.y});
                continue;
            }
            // The character's start counts from the run's beginning while the line is asked by
            // position in the text: in a run at location 10, the character at 2 is looked up as
            // 12.
            for (const auto& character : composedCharacters(run.text)) {
                double x = line.offsetForCharacter(run.range.location + character.start);
                drawStretch(
                    cairo, engineContext, context.get(), run,
                    std::string_view(run.text).substr(character.startByte, character.endByte - character.startByte),
                    {lineOrigin.x + x, lineOrigin.y});
            }
        }
    }
    cairo_restore(cairo);
}

} // namespace ui
