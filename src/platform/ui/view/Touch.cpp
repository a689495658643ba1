/*
 * Holds one finger's present and previous location in window coordinates and converts them to a
 * view's coordinates only on request. update() moves the touch on in place, so those who share it
 * see the new values.
 */
#include "platform/ui/view/Touch.h"

#include "platform/ui/view/Window.h"

namespace ui {

std::shared_ptr<Touch> Touch::create(Point locationInWindow, int tapCount, double timestamp) {
    return std::shared_ptr<Touch>(new Touch(locationInWindow, tapCount, timestamp));
}

// Both locations start equal, so a new touch shows no movement.
Touch::Touch(Point location, int tapCount, double timestamp)
    : location_(location), previousLocation_(location), timestamp_(timestamp), tapCount_(tapCount) {
}

// Recognisers are held weakly; those already destroyed are left out of the result but stay in
// recognizers_.
std::vector<std::shared_ptr<GestureRecognizer>> Touch::gestureRecognizers() const {
    std::vector<std::shared_ptr<GestureRecognizer>> alive;
    for (const auto& weak : recognizers_) {
        if (auto recognizer = weak.lock())
            alive.push_back(std::move(recognizer));
    }
    return alive;
}

Point Touch::convert(Point locationInWindow, const View* view) const {
    if (!view)
        return locationInWindow;
    auto window = window_.lock();
    return view->convertPointFromView(locationInWindow, window.get());
}

Point Touch::locationInView(const View* view) const {
    return convert(location_, view);
}

Point Touch::previousLocationInView(const View* view) const {
    return convert(previousLocation_, view);
}

void Touch::update(TouchPhase phase, Point locationInWindow, double timestamp) {
    phase_ = phase;
    // Must come before location_ is overwritten, or the movement would always read as zero.
    previousLocation_ = location_;
    location_ = locationInWindow;
    timestamp_ = timestamp;
}

} // namespace ui
