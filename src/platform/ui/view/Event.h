#pragma once

#include "platform/ui/view/Touch.h"

namespace ui {

class GestureRecognizer;
class View;
class Window;

// What happened at one moment: the touches on the screen, changed or not.
// Actions sent from code carry an empty event.
class Event {
public:
    Event() = default;
    Event(double timestamp, Touches touches) : timestamp_(timestamp), touches_(std::move(touches)) {}

    double timestamp() const { return timestamp_; }
    const Touches& allTouches() const { return touches_; }
    Touches touchesForView(const View* view) const;
    Touches touchesForWindow(const Window* window) const;
    Touches touchesForGestureRecognizer(const GestureRecognizer* recognizer) const;

private:
    double timestamp_ = 0;
    Touches touches_;
};

} // namespace ui
