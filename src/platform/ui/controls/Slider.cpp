/*
 * Maps a value between a minimum and a maximum to a thumb position on a track, and maps a drag
 * back to a value. The setters keep minimum <= value <= maximum, which std::clamp needs. A drag
 * runs from beginTracking, which records where the thumb was held, through moveThumb, which
 * computes the value from the finger, to endTracking. ValueChanged comes from touches alone:
 * during the drag when continuous_ is set, otherwise once at the end.
 */
#include "platform/ui/controls/Slider.h"

#include "platform/ui/view/Touch.h"

#include <algorithm>

namespace ui {

std::shared_ptr<Slider> Slider::create(const Rect& frame) {
    return std::shared_ptr<Slider>(new Slider(frame));
}

Slider::Slider(const Rect& frame) : Control(frame) {
}

void Slider::setValue(double value, bool /*animated*/) {
    if (assignIfChanged(value_, std::clamp(value, minimumValue_, maximumValue_)))
        setNeedsDisplay();
}

void Slider::setMinimumValue(double value) {
    if (!assignIfChanged(minimumValue_, value))
        return;
    // A minimum above the maximum pushes the maximum up: with a range of 0 to 100, a minimum of
    // 150 makes both limits 150 and the value 150. This has to come before the clamp, which
    // requires ordered limits.
    maximumValue_ = std::max(maximumValue_, minimumValue_);
    value_ = std::clamp(value_, minimumValue_, maximumValue_);
    setNeedsDisplay();
}

void Slider::setMaximumValue(double value) {
    if (!assignIfChanged(maximumValue_, value))
        return;
    // The mirror case: a maximum below the minimum pulls the minimum down with it, again before
    // clamping.
    minimumValue_ = std::min(minimumValue_, maximumValue_);
    value_ = std::clamp(value_, minimumValue_, maximumValue_);
    setNeedsDisplay();
}

void Slider::setMinimumTrackTintColor(const std::optional<Color>& color) {
    if (assignIfChanged(minimumTrackTintColor_, color))
        setNeedsDisplay();
}

void Slider::setMaximumTrackTintColor(const std::optional<Color>& color) {
    if (assignIfChanged(maximumTrackTintColor_, color))
        setNeedsDisplay();
}

void Slider::setThumbTintColor(const std::optional<Color>& color) {
    if (assignIfChanged(thumbTintColor_, color))
        setNeedsDisplay();
}

void Slider::setThumbImage(std::shared_ptr<const Image> image, ControlStates state) {
    if (thumbImages_.setOrRemove(state, std::move(image)))
        setNeedsDisplay();
}

std::shared_ptr<const Image> Slider::thumbImageForState(ControlStates state) const {
    return thumbImages_.valueOrNull(state);
}

std::shared_ptr<const Image> Slider::currentThumbImage() const {
    return thumbImageForState(state());
}

void Slider::setMinimumTrackImage(std::shared_ptr<const Image> image, ControlStates state) {
    if (minimumTrackImages_.setOrRemove(state, std::move(image)))
        setNeedsDisplay();
}

std::shared_ptr<const Image> Slider::minimumTrackImageForState(ControlStates state) const {
    return minimumTrackImages_.valueOrNull(state);
}

void Slider::setMaximumTrackImage(std::shared_ptr<const Image> image, ControlStates state) {
    if (maximumTrackImages_.setOrRemove(state, std::move(image)))
        setNeedsDisplay();
}

std::shared_ptr<const Image> Slider::maximumTrackImageForState(ControlStates state) const {
    return maximumTrackImages_.valueOrNull(state);
}

Size Slider::thumbSize() const {
    // Follows the control's current state, so the thumb's size, and with it the travel, can differ
    // between states.
    auto image = currentThumbImage();
    return image ? image->size() : Size{kThumbSize, kThumbSize};
}

Rect Slider::trackRectForBounds(const Rect& bounds) const {
    return {bounds.x(), bounds.midY() - kTrackHeight / 2, bounds.width(), kTrackHeight};
}

Rect Slider::thumbRectForBounds(const Rect& bounds, const Rect& trackRect, double value) const {
    Size thumb = thumbSize();
    double range = maximumValue_ - minimumValue_;
    // An empty range puts the thumb at the left end instead of dividing by zero.
    double fraction = range > 0 ? (std::clamp(value, minimumValue_, maximumValue_) - minimumValue_) / range : 0;
    // The thumb stays inside the track, so its left edge covers the track's width less its own. On
    // a track 200 wide at x 0 with a thumb 20 wide, the travel is 180, and value 5 of 0 to 10 puts
    // the left edge at 90 and the centre at 100.
    double travel = std::max(trackRect.width() - thumb.width, 0.0);
    return {trackRect.x() + fraction * travel, bounds.midY() - thumb.height / 2, thumb.width, thumb.height};
}

Size Slider::sizeThatFits(Size size) const {
    return {size.width, std::max(kHeight, thumbSize().height)};
}

bool Slider::beginTracking(const Touch& touch, const Event& /*event*/) {
    Rect thumb = thumbRectForBounds(bounds(), trackRectForBounds(bounds()), value_);
    Point point = touch.locationInView(this);
    // A touch on the bare track is declined, so the value does not jump to it.
    if (!thumb.contains(point))
        return false;
    // Remembers how far from its centre the thumb was held, so it does not jump under the finger
    // when the drag starts.
    grabOffset_ = point.x - thumb.midX();
    valueAtGrab_ = value_;
    return true;
}

void Slider::moveThumb(const Touch& touch, const Event& event) {
    Rect track = trackRectForBounds(bounds());
    double travel = std::max(track.width() - thumbSize().width, 0.0);
    // With no room to move, no position can be told from another, and the division below would be
    // by zero.
    if (travel <= 0)
        return;
    double centre = touch.locationInView(this).x - grabOffset_;
    // Inverts thumbRectForBounds: a centre at 100 on that 200 wide track gives (100 - 0 - 10) /
    // 180 = 0.5. A finger beyond either end gives a fraction outside 0 to 1, which is clamped
    // below.
    double fraction = (centre - track.x() - thumbSize().width / 2) / travel;
    double before = value_;
    setValue(minimumValue_ + std::clamp(fraction, 0.0, 1.0) * (maximumValue_ - minimumValue_));
    // Compared after setValue, so dragging on past an end sends nothing more.
    if (continuous_ && value_ != before)
        sendActionsForControlEvents(ControlEvent::ValueChanged, event);
}

bool Slider::continueTracking(const Touch& touch, const Event& event) {
    moveThumb(touch, event);
    return true;
}

void Slider::endTracking(const Touch& touch, const Event& event) {
    // The lifting position counts too, and must be applied before the comparison below. A drag
    // that returns to its starting value reports nothing when continuous_ is off.
    moveThumb(touch, event);
    if (!continuous_ && value_ != valueAtGrab_)
        sendActionsForControlEvents(ControlEvent::ValueChanged, event);
}

} // namespace ui
