/*
 * Draws a spinner whose position follows from the clock instead of a stored counter. Starting
 * records the uptime, and draw() asks currentFrame() which spoke leads at that moment, so a late
 * draw still shows the right one. Starting and stopping also hide or show the view, as long as
 * hidesWhenStopped_ is set.
 */
#include "platform/ui/controls/ActivityIndicatorView.h"

#include "platform/base/Clock.h"
#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

constexpr int kSpokeCount = 12;
// With as many frames a second as spokes, a full turn takes one second.
constexpr double kFramesPerSecond = 12;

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

// A new spinner is stopped and hidesWhenStopped_ starts true, so it has to begin hidden to match.
ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style, const Rect& frame)
    : View(frame), style_(style) {
    setUserInteractionEnabled(false);
    setHidden(true);
}

// Affects the colour and the size reported by sizeThatFits(); the frame is left as it is.
void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style) {
    if (assignIfChanged(style_, style))
        setNeedsDisplay();
}

Color ActivityIndicatorView::color() const {
    if (color_)
        return *color_;
    return style_ == ActivityIndicatorViewStyle::Gray ? Color::gray() : Color::opaqueWhite();
}

// Passing no value brings back the style's colour.
void ActivityIndicatorView::setColor(const std::optional<Color>& color) {
    if (assignIfChanged(color_, color))
        setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    if (!assignIfChanged(hidesWhenStopped_, hides))
        return;
    // A running spinner stays visible whatever the setting; stopAnimating() applies it later.
    if (!animating_)
        setHidden(hides);
}

void ActivityIndicatorView::startAnimating() {
    // Returning early keeps startedAt_, so a repeated start doesn't make the spinner jump back to
    // frame 0.
    if (animating_)
        return;
    animating_ = true;
    startedAt_ = base::Clock::current().uptime();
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
    // A spinner that stays visible must be redrawn to go back to frame 0.
    setNeedsDisplay();
}

Size ActivityIndicatorView::sizeThatFits(Size /*size*/) const {
    return sizeOfStyle(style_);
}

int ActivityIndicatorView::currentFrame() const {
    if (!animating_)
        return 0;
    // Kept from going negative, since the remainder below would then be negative too. After 1.3 s,
    // 15.6 frames round down to 15, which gives spoke 3.
    double elapsed = std::max(0.0, base::Clock::current().uptime() - startedAt_);
    return static_cast<int>(std::floor(elapsed * kFramesPerSecond)) % kSpokeCount;
}

void ActivityIndicatorView::draw(DrawingContext& context, const Rect&) const {
    double side = std::min(bounds().width(), bounds().height());
    if (side <= 0)
        return;
    // Spokes run from 40 % to 95 % of the radius, a ninth of the side thick.
    double radius = side / 2;
    // For a side of 20 the spokes are about 2.2 thick and run from 4 to 9.5 from the centre; tiny
    // spinners keep a thickness of at least 1.
    double thickness = std::max(1.0, side / 9);
    double inner = radius * 0.4;
    double length = radius * 0.95 - inner;
    Color ink = color();
    int lead = currentFrame();
    auto& canvas = context.canvas();
    for (int spoke = 0; spoke < kSpokeCount; ++spoke) {
        // The leading spoke in full colour, those behind it fading to a quarter.
        int behind = (lead - spoke + kSpokeCount) % kSpokeCount;
        double strength = 1 - 0.75 * behind / (kSpokeCount - 1);
        // Each spoke is drawn pointing up and turned into place, so the transform must be restored
        // or the turns would add up.
        canvas.save();
        canvas.translate(bounds().midX(), bounds().midY());
        canvas.rotate(2 * std::numbers::pi * spoke / kSpokeCount);
        canvas.fillRoundedRect(Rect(-thickness / 2, -inner - length, thickness, length), thickness / 2,
                               Color::rgba(ink.red, ink.green, ink.blue, ink.alpha * strength));
        canvas.restore();
    }
}

} // namespace ui
