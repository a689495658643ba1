/*
 * Turns the finger's start and end points into an on or off value. beginTracking stores the start
 * in the switch's own coordinates and endTracking measures from it, so they must run in that
 * order.
 */
#include "platform/ui/controls/Switch.h"

#include "platform/ui/view/Touch.h"

#include <cmath>

namespace ui {

std::shared_ptr<Switch> Switch::create(const Rect& frame) {
    return std::shared_ptr<Switch>(new Switch(frame));
}

Switch::Switch(const Rect& frame) : Control(Rect(frame.origin, kSize)) {
}

void Switch::setOn(bool on, bool /*animated*/) {
    if (assignIfChanged(on_, on))
        setNeedsDisplay();
}

void Switch::setOnTintColor(const std::optional<Color>& color) {
    if (assignIfChanged(onTintColor_, color))
        setNeedsDisplay();
}

void Switch::setTintColor(const std::optional<Color>& color) {
    if (assignIfChanged(tintColor_, color))
        setNeedsDisplay();
}

void Switch::setThumbTintColor(const std::optional<Color>& color) {
    if (assignIfChanged(thumbTintColor_, color))
        setNeedsDisplay();
}

Size Switch::sizeThatFits(Size /*size*/) const {
    return kSize;
}

bool Switch::beginTracking(const Touch& touch, const Event& /*event*/) {
    touchStart_ = touch.locationInView(this);
    return true;
}

void Switch::endTracking(const Touch& touch, const Event& event) {
    Point end = touch.locationInView(this);
    bool tap = std::hypot(end.x - touchStart_.x, end.y - touchStart_.y) < kTapSlop;
    // A drag is judged by where it ends, not by its direction: with bounds 51 wide from 0 the
    // middle is 25.5, so sliding from 45 to 30 still means on.
    bool on = tap ? !on_ : end.x > bounds().midX();
    if (on == on_)
        return;
    // Set before sending, so that a handler reading isOn() gets the new value.
    setOn(on, true);
    sendActionsForControlEvents(ControlEvent::ValueChanged, event);
}

} // namespace ui
