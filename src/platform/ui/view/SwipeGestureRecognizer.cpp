/*
 * Decides a stroke in a single step: touchesBegan() notes where it starts, and the first move to
 * reach the threshold settles it as Recognized or Failed. There is no Began or Changed, so later
 * moves are ignored. A lift while still undecided fails it.
 */
#include "platform/ui/view/SwipeGestureRecognizer.h"

#include <cmath>

namespace ui {

std::shared_ptr<SwipeGestureRecognizer> SwipeGestureRecognizer::create(SwipeAction action) {
    return withAction(std::shared_ptr<SwipeGestureRecognizer>(new SwipeGestureRecognizer), nullptr, std::move(action));
}

std::shared_ptr<SwipeGestureRecognizer> SwipeGestureRecognizer::create(const std::weak_ptr<void>& owner,
                                                                       SwipeAction action) {
    return withAction(std::shared_ptr<SwipeGestureRecognizer>(new SwipeGestureRecognizer), &owner, std::move(action));
}

void SwipeGestureRecognizer::touchesBegan(const Touches&, const Event&) {
    if (static_cast<int>(touches().size()) > touchesRequired_) {
        setState(State::Failed);
        return;
    }
    // Each further finger moves the common location, so the start is taken again and the stroke
    // counts from the last landing.
    start_ = locationInView(nullptr);
}

void SwipeGestureRecognizer::touchesMoved(const Touches&, const Event&) {
    if (state() != State::Possible || static_cast<int>(touches().size()) != touchesRequired_)
        return;
    Point now = locationInView(nullptr);
    double dx = now.x - start_.x;
    double dy = now.y - start_.y;
    // Equal movement on both axes counts as vertical.
    bool horizontal = std::fabs(dx) > std::fabs(dy);
    double along = horizontal ? std::fabs(dx) : std::fabs(dy);
    if (along < threshold_)
        return;
    // Window y grows downwards, so a positive dy is Down. A move of (-60, 20) is horizontal,
    // passes a threshold of 50 and gives Left, which fails unless direction_ has that bit.
    SwipeDirections taken = horizontal ? (dx > 0 ? SwipeDirection::Right : SwipeDirection::Left)
                                       : (dy > 0 ? SwipeDirection::Down : SwipeDirection::Up);
    setState((direction_ & taken) ? State::Recognized : State::Failed);
}

void SwipeGestureRecognizer::touchesEnded(const Touches&, const Event&) {
    if (state() == State::Possible)
        setState(State::Failed);
}

void SwipeGestureRecognizer::reset() {
    start_ = {};
}

} // namespace ui
