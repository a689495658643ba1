#include "platform/ui/controls/ActivityIndicatorView.h"

namespace ui {

namespace {

Size sizeOfStyle(ActivityIndicatorViewStyle style) {
    return style == ActivityIndicatorViewStyle::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

} // namespace

std::shared_ptr<ActivityIndicatorView> ActivityIndicatorView::create(ActivityIndicatorViewStyle style) {
    return std::shared_ptr<ActivityIndicatorView>(new ActivityIndicatorView(style, Rect({}, sizeOfStyle(style))));
}

std::shared_ptr<ActivityIndicatorView> ActivityIndicatorView::create(const Rect& frame) {
    return std::shared_ptr<ActivityIndicatorView>(new ActivityIndicatorView(ActivityIndicatorViewStyle::White, frame));
}

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style, const Rect& frame)
    : View(frame), style_(style) {
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style) {
    if (assignIfChanged(style_, style))
        setNeedsDisplay();
}

Color ActivityIndicatorView::color() const {
    if (color_)
        return *color_;
    return style_ == ActivityIndicatorViewStyle::Gray ? Color::gray() : Color::opaqueWhite();
}

void ActivityIndicatorView::setColor(const std::optional<Color>& color) {
    if (assignIfChanged(color_, color))
        setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    if (!assignIfChanged(hidesWhenStopped_, hides))
        return;
    if (!animating_)
        setHidden(hides);
}

void ActivityIndicatorView::startAnimating() {
    if (animating_)
        return;
    animating_ = true;
    if (hidesWhenStopped_)
        setHidden(false);
    setNeedsDisplay();
}

void ActivityIndicatorView::stopAnimating() {
    if (!animating_)
        return;
    animating_ = false;
    if (hidesWhenStopped_)
        setHidden(true);
    setNeedsDisplay();
}

Size ActivityIndicatorView::sizeThatFits(Size /*size*/) const {
    return sizeOfStyle(style_);
}

} // namespace ui
