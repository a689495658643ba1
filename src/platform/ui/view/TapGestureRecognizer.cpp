/*
 * Counts taps, each running from the first finger down to the last finger up. touchesBegan()
 * records where each finger lands, touchesMoved() fails the gesture if one strays, and
 * touchesEnded() closes the tap and either recognises the gesture or starts a timer for the next
 * one. Per-tap state is cleared at each lift, while taps_ lasts until reset().
 */
#include "platform/ui/view/TapGestureRecognizer.h"

#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"

#include <algorithm>
#include <cmath>

namespace ui {

std::shared_ptr<TapGestureRecognizer> TapGestureRecognizer::create(TapAction action) {
    return withAction(std::shared_ptr<TapGestureRecognizer>(new TapGestureRecognizer), nullptr, std::move(action));
}

std::shared_ptr<TapGestureRecognizer> TapGestureRecognizer::create(const std::weak_ptr<void>& owner, TapAction action) {
    return withAction(std::shared_ptr<TapGestureRecognizer>(new TapGestureRecognizer), &owner, std::move(action));
}

TapGestureRecognizer::~TapGestureRecognizer() {
    cancelTimer();
}

void TapGestureRecognizer::cancelTimer() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

// True only between two taps, while the timer for the next one is running.
bool TapGestureRecognizer::awaitsMoreTouches() const {
    return timer_ && timer_->isValid();
}

void TapGestureRecognizer::touchesBegan(const Touches& began, const Event&) {
    // A new finger has come down in time, so the wait for the next tap ends.
    cancelTimer();
    if (static_cast<int>(touches().size()) > touchesRequired_) {
        setState(State::Failed);
        return;
    }
    // Fingers may land one after another, so the largest number seen is what touchesEnded()
    // compares.
    fingersThisTap_ = std::max(fingersThisTap_, touches().size());
    // The raw pointer serves only as a key to find the touch again; it is never dereferenced.
    for (const auto& touch : began)
        starts_.emplace_back(touch.get(), touch->locationInView(nullptr));
}

void TapGestureRecognizer::touchesMoved(const Touches& moved, const Event&) {
    for (const auto& touch : moved) {
        auto start =
            std::find_if(starts_.begin(), starts_.end(), [&](const auto& s) { return s.first == touch.get(); });
        if (start == starts_.end())
            continue;
        Point now = touch->locationInView(nullptr);
        if (std::hypot(now.x - start->second.x, now.y - start->second.y) > kAllowableMovement) {
            setState(State::Failed);
            return;
        }
    }
}

void TapGestureRecognizer::touchesEnded(const Touches& ended, const Event& event) {
    // The lift itself may have moved the finger, so its last location is checked too; this can
    // fail the gesture, hence the state test that follows.
    touchesMoved(ended, event);
    if (state() != State::Possible)
        return;
    // touches() can still hold fingers that have lifted, so the phases are checked instead of the
    // count.
    bool allUp = std::all_of(touches().begin(), touches().end(),
                             [](const auto& touch) { return touch->phase() == TouchPhase::Ended; });
    if (!allUp)
        return;
    bool rightFingers = static_cast<int>(fingersThisTap_) == touchesRequired_;
    fingersThisTap_ = 0;
    // The next tap is measured from its own landing points, so taps need not be close to each
    // other.
    starts_.clear();
    if (!rightFingers) {
        setState(State::Failed);
        return;
    }
    // With two taps required, the first lift makes taps_ 1 and starts the timer, and the second
    // makes it 2 and recognises at once.
    if (++taps_ == tapsRequired_) {
        setState(State::Recognized);
        return;
    }
    std::weak_ptr<GestureRecognizer> weak = base::weakFrom(*this);
    timer_ = base::RunLoop::main().performAfter(kMaximumTapInterval, [weak] {
        if (auto self = std::static_pointer_cast<TapGestureRecognizer>(weak.lock())) {
            // Dropped first, so that awaitsMoreTouches() is already false when the state changes.
            self->timer_.reset();
            self->setState(State::Failed);
        }
    });
}

void TapGestureRecognizer::reset() {
    cancelTimer();
    taps_ = 0;
    fingersThisTap_ = 0;
    starts_.clear();
}

} // namespace ui
