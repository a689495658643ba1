/*
 * Works out where text and placeholder go from textInsets_ and draws both there. The setters store
 * a value and ask for a redraw, and the drawing overrides read it then. Without insets, or without
 * a placeholder colour and font, drawing is left to ui::TextField.
 */
#include "mxp/ui/controls/MXPTextField.h"

#include "platform/ui/text/AttributedString.h"
#include "platform/ui/image/DrawingContext.h"

std::shared_ptr<MXPTextField> MXPTextField::create(const ui::Rect& frame) {
    return std::shared_ptr<MXPTextField>(new MXPTextField(frame));
}

void MXPTextField::setPlaceholderTextColor(const std::optional<ui::Color>& color) {
    placeholderTextColor_ = color;
    setNeedsDisplay();
}

void MXPTextField::setPlaceholderFont(const std::optional<ui::Font>& font) {
    placeholderFont_ = font;
    setNeedsDisplay();
}

void MXPTextField::setTextInsets(const ui::EdgeInsets& insets) {
    textInsets_ = insets;
    setNeedsDisplay();
}

ui::Rect MXPTextField::textRectForBounds(const ui::Rect& bounds) const {
    if (textInsets_ == ui::EdgeInsets{})
        return textRect();
    // Bounds of 200 by 40 at the origin with insets of 10 left and right and 5 top and bottom give
    // a rectangle at 10, 5 of 180 by 30.
    return ui::Rect(bounds.x() + textInsets_.left, bounds.y() + textInsets_.top,
                    bounds.width() - textInsets_.left - textInsets_.right,
                    bounds.height() - textInsets_.top - textInsets_.bottom);
}

ui::Rect MXPTextField::editingRectForBounds(const ui::Rect& bounds) const {
    return textRectForBounds(bounds);
}

ui::Rect MXPTextField::placeholderRectForBounds(const ui::Rect& bounds) const {
    return isEditing() ? editingRectForBounds(bounds) : textRectForBounds(bounds);
}

void MXPTextField::drawPlaceholderInRect(ui::DrawingContext& context, const ui::Rect& rect) const {
    // One of the two is enough to take over the drawing; a missing font then falls back to the
    // field's own, and a missing colour is passed on unset.
    if (!placeholderTextColor_ && !placeholderFont_) {
        ui::TextField::drawPlaceholderInRect(context, rect);
        return;
    }
    ui::TextAttributes attributes;
    attributes.font = placeholderFont_.value_or(font());
    attributes.foregroundColor = placeholderTextColor_;
    ui::ParagraphStyle paragraph;
    paragraph.lineBreakMode = ui::LineBreakMode::Clip;
    paragraph.alignment = textAlignment();
    attributes.paragraphStyle = paragraph;
    context.drawText(ui::AttributedString(placeholder(), attributes), rect);
}

void MXPTextField::drawTextInRect(ui::DrawingContext& context, const ui::Rect& rect) const {
    if (textInsets_ == ui::EdgeInsets{}) {
        ui::TextField::drawTextInRect(context, rect);
        return;
    }
    // With insets set, the rectangle is computed afresh from the field's bounds and the one passed
    // in is not used.
    ui::TextField::drawTextInRect(context, isEditing() ? editingRectForBounds(bounds()) : textRectForBounds(bounds()));
}
