/*
 * Turns the distance between the first two touches into a scale. touchesBegan() measures the
 * starting distance when the second finger lands, and touchesMoved() multiplies baseScale_ by the
 * ratio of the present distance to it. setScale() replaces both the base and the starting
 * distance, so a caller can rebase the scale in the middle of a gesture.
 */
#include "platform/ui/view/PinchGestureRecognizer.h"

#include "platform/ui/view/Event.h"

#include <cmath>

namespace ui {

std::shared_ptr<PinchGestureRecognizer> PinchGestureRecognizer::create(PinchAction action) {
    return withAction(std::shared_ptr<PinchGestureRecognizer>(new PinchGestureRecognizer), nullptr, std::move(action));
}

std::shared_ptr<PinchGestureRecognizer> PinchGestureRecognizer::create(const std::weak_ptr<void>& owner,
                                                                       PinchAction action) {
    return withAction(std::shared_ptr<PinchGestureRecognizer>(new PinchGestureRecognizer), &owner, std::move(action));
}

// Needs at least two touches; each caller checks the count first.
double PinchGestureRecognizer::fingerDistance() const {
    Point a = locationOfTouch(0, nullptr);
    Point b = locationOfTouch(1, nullptr);
    return std::hypot(a.x - b.x, a.y - b.y);
}

void PinchGestureRecognizer::setScale(double scale) {
    scale_ = baseScale_ = scale;
    // Measuring again keeps the earlier spread from counting twice: after setScale(1) with fingers
    // 200 apart, 300 apart reads 1.5.
    if (touches().size() >= 2)
        initialDistance_ = fingerDistance();
}

void PinchGestureRecognizer::touchesBegan(const Touches&, const Event& event) {
    // A third finger fails the pinch only before it begins; later ones are ignored.
    if (touches().size() > 2 && state() == State::Possible) {
        setState(State::Failed);
        return;
    }
    if (touches().size() == 2 && state() == State::Possible) {
        initialDistance_ = fingerDistance();
        lastTime_ = event.timestamp();
    }
}

void PinchGestureRecognizer::touchesMoved(const Touches&, const Event& event) {
    // A zero starting distance, from two fingers at the same point, would make the division below
    // fail.
    if (touches().size() < 2 || initialDistance_ <= 0)
        return;
    double distance = fingerDistance();
    double scale = baseScale_ * distance / initialDistance_;
    double elapsed = event.timestamp() - lastTime_;
    if (elapsed > 0)
        velocity_ = (scale - scale_) / elapsed;
    lastTime_ = event.timestamp();
    if (state() == State::Possible) {
        // Closing counts as well as spreading: from 100 apart, 96 still waits, while 94 begins
        // with a scale of 0.94.
        if (std::fabs(distance - initialDistance_) < kHysteresis)
            return;
        scale_ = scale;
        setState(State::Began);
        return;
    }
    scale_ = scale;
    if (isUnderWay(state()))
        setState(State::Changed);
}

// The first finger to lift ends or fails the pinch, however many stay down.
void PinchGestureRecognizer::touchesEnded(const Touches&, const Event&) {
    if (isUnderWay(state()))
        setState(State::Ended);
    else if (state() == State::Possible)
        setState(State::Failed);
}

void PinchGestureRecognizer::reset() {
    initialDistance_ = 0;
    baseScale_ = scale_ = 1;
    velocity_ = 0;
    lastTime_ = 0;
}

} // namespace ui
