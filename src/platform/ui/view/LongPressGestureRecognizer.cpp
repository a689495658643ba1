/*
 * Recognises a press by time instead of distance. touchesBegan() starts a main run loop timer once
 * the required fingers are down; while the state is still Possible, touchesMoved() and
 * touchesEnded() can fail the gesture, and otherwise the timer moves it to Began. After that,
 * moves and lifts only report Changed and Ended. reset() stops the timer, so a press that is over
 * cannot begin late.
 */
#include "platform/ui/view/LongPressGestureRecognizer.h"

#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"

#include <cmath>

namespace ui {

std::shared_ptr<LongPressGestureRecognizer> LongPressGestureRecognizer::create(LongPressAction action) {
    return withAction(std::shared_ptr<LongPressGestureRecognizer>(new LongPressGestureRecognizer), nullptr,
                      std::move(action));
}

std::shared_ptr<LongPressGestureRecognizer> LongPressGestureRecognizer::create(const std::weak_ptr<void>& owner,
                                                                               LongPressAction action) {
    return withAction(std::shared_ptr<LongPressGestureRecognizer>(new LongPressGestureRecognizer), &owner,
                      std::move(action));
}

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
    cancelTimer();
}

void LongPressGestureRecognizer::cancelTimer() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void LongPressGestureRecognizer::touchesBegan(const Touches&, const Event&) {
    if (state() != State::Possible)
        return;
    int fingers = static_cast<int>(touches().size());
    if (fingers > touchesRequired_) {
        setState(State::Failed);
        return;
    }
    // Too few fingers leave it Possible; the finger that completes the count starts the timer, so
    // the duration runs from that landing.
    if (fingers < touchesRequired_)
        return;
    start_ = locationInView(nullptr);
    // The callback holds only a weak reference, so a pending timer does not keep the recogniser
    // alive.
    std::weak_ptr<GestureRecognizer> weak = base::weakFrom(*this);
    timer_ = base::RunLoop::main().performAfter(minimumPressDuration_, [weak] {
        if (auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock())) {
            self->timer_.reset();
            if (self->state() == State::Possible)
                self->setState(State::Began);
        }
    });
}

void LongPressGestureRecognizer::touchesMoved(const Touches&, const Event&) {
    if (state() == State::Possible) {
        Point now = locationInView(nullptr);
        // A set timer_ means start_ has been taken; without this test, movement with too few
        // fingers would be measured from an unset point.
        if (timer_ && std::hypot(now.x - start_.x, now.y - start_.y) > allowableMovement_)
            setState(State::Failed);
        return;
    }
    if (isUnderWay(state()))
        setState(State::Changed);
}

void LongPressGestureRecognizer::touchesEnded(const Touches&, const Event&) {
    if (isUnderWay(state()))
        setState(State::Ended);
    else if (state() == State::Possible)
        setState(State::Failed);
}

void LongPressGestureRecognizer::reset() {
    cancelTimer();
    start_ = {};
}

} // namespace ui
