#pragma once

#include "platform/ui/view/Geometry.h"

#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen, the same object from the moment it comes down
// until it lifts or is cancelled. Locations are kept in window coordinates.
class Touch {
public:
    // Made by a touch source (the injector, or the host's display) for a
    // finger that has just come down.
    static std::shared_ptr<Touch> create(Point locationInWindow, int tapCount, double timestamp);

    TouchPhase phase() const { return phase_; }
    // Uptime seconds of the last change.
    double timestamp() const { return timestamp_; }
    // 1 for a single tap, 2 for the second of a double tap, ...
    int tapCount() const { return tapCount_; }

    // The view the touch began in (found once, by hit testing) and its window.
    std::shared_ptr<View> view() const { return view_.lock(); }
    std::shared_ptr<Window> window() const { return window_.lock(); }
    // The recognisers that receive this touch.
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers() const;

    // In the coordinates of `view`; nullptr means the touch's window.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;

    // The source moves the finger on: the current location becomes the
    // previous one.
    void update(TouchPhase phase, Point locationInWindow, double timestamp);

private:
    friend class TouchDispatcher;
    friend class TouchInjector;
    Touch(Point location, int tapCount, double timestamp);
    Point convert(Point locationInWindow, const View* view) const;

    TouchPhase phase_ = TouchPhase::Began;
    Point location_;
    Point previousLocation_;
    double timestamp_ = 0;
    int tapCount_ = 1;
    std::weak_ptr<View> view_;
    std::weak_ptr<Window> window_;
    std::vector<std::weak_ptr<GestureRecognizer>> recognizers_;
};

using Touches = std::vector<std::shared_ptr<Touch>>;

} // namespace ui
