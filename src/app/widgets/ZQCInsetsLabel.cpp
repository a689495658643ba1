/*
 * Draws a label's text inside its bounds less the insets. The draw method builds the text
 * attributes from the label's current settings, lays the text out in textDrawingRect and centres
 * it vertically there, while setInsets asks for a redraw only when the insets change.
 */
#include "app/widgets/ZQCInsetsLabel.h"

#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/text/AttributedString.h"
#include "platform/ui/text/ParagraphStyle.h"
#include "platform/ui/text/TextAttributes.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/text/TextLayout.h"

#include <algorithm>

std::shared_ptr<ZQCInsetsLabel> ZQCInsetsLabel::create(const ui::Rect& frame, const ui::EdgeInsets& insets) {
    return std::shared_ptr<ZQCInsetsLabel>(new ZQCInsetsLabel(frame, insets));
}

void ZQCInsetsLabel::setInsets(const ui::EdgeInsets& insets) {
    if (assignIfChanged(insets_, insets))
        setNeedsDisplay();
}

ui::Rect ZQCInsetsLabel::textDrawingRect() const {
    // A width of 100 with insets of 10 left and 15 right leaves 75. Insets larger than the bounds
    // give a negative size, which draw tests for.
    auto area = bounds();
    return {area.x() + insets_.left, area.y() + insets_.top, area.width() - (insets_.left + insets_.right),
            area.height() - (insets_.top + insets_.bottom)};
}

void ZQCInsetsLabel::draw(ui::DrawingContext& context, const ui::Rect&) const {
    auto area = textDrawingRect();
    if (text().empty() || area.width() <= 0 || area.height() <= 0)
        return;
    ui::TextAttributes attributes;
    attributes.font = font();
    attributes.foregroundColor = textColor();
    ui::ParagraphStyle style;
    style.alignment = textAlignment();
    style.lineBreakMode = lineBreakMode();
    attributes.paragraphStyle = style;
    // As a label does: one line is always shown, however low the rectangle,
    // and the text is centred vertically in it.
    double maxHeight = numberOfLines() == 1 ? ui::TextLayout::kUnbounded : area.height();
    auto layout = ui::TextEngine::current()->layout(ui::AttributedString(text(), attributes),
                                                    {area.width(), maxHeight, numberOfLines()});
    // Capped so that text taller than the area starts at its top: in an area 12 high, a height of
    // 20 gives offset 0 and a height of 8 gives offset 2.
    double height = std::min(layout.size().height, area.height());
    context.drawText(layout, {area.x(), area.y() + (area.height() - height) / 2});
}
