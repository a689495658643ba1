/*
 * Delivers callbacks on a frame grid: nextDeadline() names the next grid point and advance() moves
 * the grid on and calls back. Starting or resuming begins a new grid at the present time, so a
 * pause leaves no missed frames behind.
 */
#include "platform/ui/animation/DisplayLink.h"

#include "platform/base/ClockWait.h"

#include <cmath>

namespace ui {

std::shared_ptr<DisplayLink> DisplayLink::create(Callback callback) {
    return std::shared_ptr<DisplayLink>(new DisplayLink(std::move(callback)));
}

void DisplayLink::start() {
    if (started_ || !valid_)
        return;
    started_ = true;
    gridStart_ = AnimationClock::now();
    gridFrames_ = 0;
    AnimationClock::shared().add(base::weakFrom(*this));
}

void DisplayLink::setPaused(bool paused) {
    if (paused_ == paused)
        return;
    paused_ = paused;
    if (!paused) {
        gridStart_ = AnimationClock::now();
        gridFrames_ = 0;
    }
    AnimationClock::shared().update();
}

void DisplayLink::invalidate() {
    if (!valid_)
        return;
    valid_ = false;
    // Holding the callback in a local delays destroying its captures until the link is already
    // invalid and the clock updated.
    auto released = std::move(callback_);
    callback_ = nullptr;
    AnimationClock::shared().update();
}

double DisplayLink::nextDeadline() const {
    if (!started_ || paused_ || !valid_)
        return base::kNoDeadline;
    return gridStart_ + static_cast<double>(gridFrames_ + 1) * kFrameDuration;
}

void DisplayLink::advance(double now) {
    double due = nextDeadline();
    if (due > now + base::kDeadlineSlack)
        return;
    // The latest frame that has come, skipping any the loop was too late for.
    auto reached = static_cast<uint64_t>(std::floor((now - gridStart_ + base::kDeadlineSlack) / kFrameDuration));
    // If 0.052 s have passed, floor(3.12) gives frame 3, stamped 0.05 s after the grid start;
    // max() guarantees at least one frame of progress.
    gridFrames_ = std::max(reached, gridFrames_ + 1);
    timestamp_ = gridStart_ + static_cast<double>(gridFrames_) * kFrameDuration;
    ++frames_;
    auto self = base::sharedFrom(*this); // the callback may drop the last owner
    if (callback_) {
        // The copy keeps the running function alive if it calls invalidate(), which empties
        // callback_.
        auto callback = callback_;
        callback(*this);
    }
}

} // namespace ui
