#include "platform/ui/text/Label.h"

#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/text/TextEngine.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Each step tried when the linear guess of a shrunk font still overflows
// (real fonts do not scale exactly linearly).
constexpr double kShrinkStep = 0.95;
// How far a label without a minimum scale may shrink.
constexpr double kSmallestScale = 0.01;

double unboundedIfZero(double side) {
    return side > 0 ? side : TextLayout::kUnbounded;
}

} // namespace

std::shared_ptr<Label> Label::create(const Rect& frame) {
    return std::shared_ptr<Label>(new Label(frame));
}

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void Label::setText(std::string text) {
    if (!attributedText_ && text_ == text)
        return;
    text_ = std::move(text);
    attributedText_.reset();
    textSizeDidChange();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    if (attributedText_ == text)
        return;
    attributedText_ = std::move(text);
    text_ = attributedText_ ? attributedText_->text() : std::string();
    textSizeDidChange();
}

void Label::setFont(const Font& font) {
    if (assignIfChanged(font_, font))
        textSizeDidChange();
}

void Label::setTextColor(const Color& color) {
    if (assignIfChanged(textColor_, color))
        setNeedsDisplay();
}

void Label::setHighlightedTextColor(const std::optional<Color>& color) {
    if (assignIfChanged(highlightedTextColor_, color))
        setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted) {
    if (assignIfChanged(highlighted_, highlighted))
        setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    if (assignIfChanged(textAlignment_, alignment))
        setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    if (assignIfChanged(lineBreakMode_, mode))
        textSizeDidChange();
}

void Label::setNumberOfLines(size_t lines) {
    if (assignIfChanged(numberOfLines_, lines))
        textSizeDidChange();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    if (assignIfChanged(adjustsFontSizeToFitWidth_, adjusts))
        setNeedsDisplay();
}

void Label::setMinimumScaleFactor(double factor) {
    if (assignIfChanged(minimumScaleFactor_, std::clamp(factor, 0.0, 1.0)))
        setNeedsDisplay();
}

void Label::textSizeDidChange() {
    setNeedsDisplay();
    // The superview may place this label by its size (a button's title).
    if (auto parent = superview())
        parent->setNeedsLayout();
}

AttributedString Label::drawingText(double fontScale, LineBreakMode mode) const {
    TextAttributes base;
    base.font = font_.withSize(font_.pointSize() * fontScale);
    base.foregroundColor = textColor_;
    ParagraphStyle style;
    style.alignment = textAlignment_;
    style.lineBreakMode = mode;
    base.paragraphStyle = style;
    AttributedString result(text_, base);
    if (attributedText_) {
        for (const auto& run : attributedText_->runs()) {
            TextAttributes attributes = run.attributes;
            if (attributes.font)
                attributes.font = attributes.font->withSize(attributes.font->pointSize() * fontScale);
            result.addAttributes(attributes, run.range);
        }
    }
    if (highlighted_ && highlightedTextColor_) {
        TextAttributes colour;
        colour.foregroundColor = *highlightedTextColor_;
        result.addAttributes(colour, {0, result.length()});
    }
    return result;
}

TextLayout Label::layoutFor(double width, double maxHeight, size_t maxLines, double scale) const {
    // Without any limit a truncating mode would keep every paragraph to one
    // line; a label of several lines wraps at words and truncates only the
    // last line that fits.
    bool unlimited = maxLines == 0 && !std::isfinite(maxHeight);
    LineBreakMode mode = unlimited && !isWrapping(lineBreakMode_) ? LineBreakMode::WordWrap : lineBreakMode_;
    return TextEngine::current()->layout(drawingText(scale, mode), {width, maxHeight, maxLines});
}

double Label::heightLimit(double height, size_t numberOfLines) const {
    // One line is always shown, even in bounds too low for it.
    return numberOfLines == 1 ? TextLayout::kUnbounded : std::max(height, font_.lineHeight() * fontScale());
}

Size Label::sizeThatFits(Size size) const {
    if (text_.empty())
        return {};
    double width = numberOfLines_ == 1 ? TextLayout::kUnbounded : unboundedIfZero(size.width);
    Size fits = layoutFor(width, TextLayout::kUnbounded, numberOfLines_, 1).size();
    return {std::ceil(fits.width), std::ceil(fits.height)};
}

double Label::fontScale() const {
    if (!adjustsFontSizeToFitWidth_ || numberOfLines_ != 1 || text_.empty() || bounds().width() <= 0)
        return 1;
    double available = bounds().width();
    double natural = layoutFor(TextLayout::kUnbounded, TextLayout::kUnbounded, 1, 1).size().width;
    if (natural <= available)
        return 1;
    double minimum = minimumScaleFactor_ > 0 ? minimumScaleFactor_ : kSmallestScale;
    double scale = std::max(available / natural, minimum);
    while (scale > minimum &&
           layoutFor(TextLayout::kUnbounded, TextLayout::kUnbounded, 1, scale).size().width > available)
        scale = std::max(scale * kShrinkStep, minimum);
    return scale;
}

Rect Label::textRectForBounds(const Rect& bounds, size_t numberOfLines) const {
    if (text_.empty())
        return {bounds.origin, {}};
    double scale = fontScale();
    Size laidOut = layoutFor(bounds.width(), heightLimit(bounds.height(), numberOfLines), numberOfLines, scale).size();
    return {bounds.origin,
            {std::min(std::ceil(laidOut.width), bounds.width()), std::min(std::ceil(laidOut.height), bounds.height())}};
}

TextLayout Label::textLayout() const {
    return layoutFor(bounds().width(), heightLimit(bounds().height(), numberOfLines_), numberOfLines_, fontScale());
}

Point Label::textOrigin() const {
    // Centred on the laid-out height, also when that is more than the
    // bounds': the line's spare room above and below its glyphs is shared,
    // and no descender is pushed out below.
    double height = text_.empty() ? 0 : std::ceil(textLayout().size().height);
    return {bounds().x(), bounds().y() + (bounds().height() - height) / 2};
}

void Label::draw(DrawingContext& context, const Rect&) const {
    if (!text_.empty())
        context.drawText(textLayout(), textOrigin());
}

} // namespace ui
