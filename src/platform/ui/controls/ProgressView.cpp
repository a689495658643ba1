/*
 * Keeps a fraction and the bar's looks, and works out from the fraction how much of the bounds
 * counts as filled. Every setter goes through assignIfChanged and asks for a redraw only when that
 * reports a change, so repeating a value costs no drawing. No animation takes place here: the
 * animated flag is ignored.
 */
#include "platform/ui/controls/ProgressView.h"

#include <algorithm>
#include <cmath>

namespace ui {

std::shared_ptr<ProgressView> ProgressView::create(ProgressViewStyle style, const Rect& frame) {
    return std::shared_ptr<ProgressView>(new ProgressView(style, frame));
}

ProgressView::ProgressView(ProgressViewStyle style, const Rect& frame) : View(frame), style_(style) {
    setUserInteractionEnabled(false);
}

void ProgressView::setProgressViewStyle(ProgressViewStyle style) {
    if (assignIfChanged(style_, style))
        setNeedsDisplay();
}

void ProgressView::setProgress(double progress, bool /*animated*/) {
    // Nothing filled for a value that is not a number.
    double clamped = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    // Storing 1.7 gives 1 and -0.2 gives 0, which keeps progressRect inside the bounds.
    if (assignIfChanged(progress_, clamped))
        setNeedsDisplay();
}

void ProgressView::setProgressTintColor(const std::optional<Color>& color) {
    if (assignIfChanged(progressTintColor_, color))
        setNeedsDisplay();
}

void ProgressView::setTrackTintColor(const std::optional<Color>& color) {
    if (assignIfChanged(trackTintColor_, color))
        setNeedsDisplay();
}

void ProgressView::setProgressImage(std::shared_ptr<const Image> image) {
    if (assignIfChanged(progressImage_, image))
        setNeedsDisplay();
}

void ProgressView::setTrackImage(std::shared_ptr<const Image> image) {
    if (assignIfChanged(trackImage_, image))
        setNeedsDisplay();
}

Rect ProgressView::progressRect() const {
    Rect rect = bounds();
    // Only the width shrinks, so bounds 200 wide at 0.25 give a filled part 50 wide from the same
    // left edge.
    rect.size.width *= progress_;
    return rect;
}

Size ProgressView::sizeThatFits(Size size) const {
    return {size.width, kHeight};
}

} // namespace ui
