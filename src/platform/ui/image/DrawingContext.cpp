/*
 * Draws text onto the canvas, choosing the method by the type of the current text engine. With a
 * PangoTextEngine the layout goes to the cairo context under the canvas; with another engine each
 * non-blank character becomes a filled box. Text given with a rectangle is first laid out by the
 * current engine, then takes the same path.
 */
#include "platform/ui/image/DrawingContext.h"

#include "platform/base/StringUtils.h"
#include "platform/ui/image/BitmapContextCairo.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/text/PangoTextEngineDrawing.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/text/TextEngineCharacters.h"

namespace ui {

void DrawingContext::drawText(const TextLayout& layout, Point origin) {
    if (std::dynamic_pointer_cast<PangoTextEngine>(TextEngine::current()))
        drawLayout(cairoContext(canvas_), layout, origin);
    else
        drawTextBoxes(layout, origin);
}

TextLayout DrawingContext::drawText(const AttributedString& text, const Rect& rect) {
    TextLayout::Constraints constraints;
    // A zero or negative side means no limit in that direction. The rectangle only constrains the
    // layout; no clip is set here.
    constraints.width = rect.width() > 0 ? rect.width() : TextLayout::kUnbounded;
    constraints.maxHeight = rect.height() > 0 ? rect.height() : TextLayout::kUnbounded;
    TextLayout layout = TextEngine::current()->layout(text, constraints);
    drawText(layout, rect.origin);
    return layout;
}

void DrawingContext::drawTextBoxes(const TextLayout& layout, Point origin) {
    auto engine = TextEngine::current();
    for (const auto& line : layout.lines()) {
        double baseline = origin.y + line.origin.y;
        for (const auto& run : line.runs) {
            if (run.attributes.inlineObject || run.text.empty())
                continue;
            Color color = run.attributes.foregroundColor.value_or(Color::black());
            auto advances = engine->characterAdvances(run.text, run.font);
            auto characters = composedCharacters(run.text);
            double x = origin.x + line.origin.x + run.xOffset;
            // Characters and advances come from separate calls, so the shorter list ends the loop.
            for (size_t i = 0; i < characters.size() && i < advances.size(); ++i) {
                const auto& character = characters[i];
                // Justified lines stretch the gaps: each character sits where
                // the line puts it.
                if (line.justified && run.range.length > 0)
                    x = origin.x + line.origin.x + line.offsetForCharacter(run.range.location + character.start);
                std::string_view glyph =
                    std::string_view(run.text).substr(character.startByte, character.endByte - character.startByte);
                // Whitespace gets no box, but x still moves past it. With y downwards, a baseline
                // of 20, ascent 12 and descent 4 give a box from 8 to 24.
                if (!base::trim(glyph).empty())
                    canvas_.fillRect(Rect(x, baseline - run.ascent, advances[i], run.ascent + run.descent), color);
                x += advances[i];
            }
        }
    }
}

} // namespace ui
