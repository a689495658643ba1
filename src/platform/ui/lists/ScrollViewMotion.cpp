/*
 * Moves a scroll view's content by itself, one display link tick at a time. startMotion() replaces
 * the running motion, stamps the new one and starts a link whose ticks run step(). Each step works
 * out the offset from the time since the start, not from the previous offset, so a late tick skips
 * ahead instead of slowing the motion. On arrival finishMotion() clears the state and then tells
 * the delegate, whereas stopMotion() alone tells it nothing.
 */
#include "platform/ui/lists/ScrollViewMotion.h"

#include "platform/base/Clock.h"
#include "platform/ui/animation/DisplayLink.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace ui {

namespace {

// Where an axis is after `elapsed` seconds and whether it has arrived.
std::pair<double, bool> position(double from, double timeConstant, double target, double elapsed) {
    // The division below needs a positive time constant; without one the axis lands on its target
    // at once. Going from 100 to 0 with a constant of 0.5, the value after 0.5 seconds is 100/e,
    // about 36.8.
    if (std::fabs(from - target) < ScrollView::kRestDistance || timeConstant <= 0)
        return {target, true};
    double value = target + (from - target) * std::exp(-elapsed / timeConstant);
    if (std::fabs(value - target) < ScrollView::kRestDistance)
        return {target, true};
    return {value, false};
}

} // namespace

void ScrollView::startMotion(Motion motion) {
    stopMotion();
    motion.startTime = base::Clock::current().uptime();
    motion.id = ++lastMotionId_;
    motion_ = std::make_unique<Motion>(motion);
    decelerating_ = motion.kind == Motion::Kind::Deceleration;
    // The view owns the link, so a strong capture in its callback would keep the view alive.
    std::weak_ptr<View> weak = sharedView();
    // The link runs in every mode: a list behind another one being dragged
    // keeps moving.
    displayLink_ = DisplayLink::create([weak](DisplayLink&) {
        if (auto view = std::static_pointer_cast<ScrollView>(weak.lock()))
            view->step();
    });
    displayLink_->start();
}

void ScrollView::stopMotion() {
    if (displayLink_)
        displayLink_->invalidate();
    displayLink_.reset();
    motion_.reset();
    decelerating_ = false;
    // startMotion() passes through here too, so this flag has to be set after starting a motion.
    scrollingToTop_ = false;
}

void ScrollView::step() {
    if (!motion_)
        return;
    auto protector = sharedView();
    // A copy, because motion_ may be reset or replaced while the offset is applied.
    const Motion motion = *motion_;
    double elapsed = base::Clock::current().uptime() - motion.startTime;
    Point offset;
    bool arrived = false;
    if (motion.kind == Motion::Kind::Animation) {
        double fraction = std::min(1.0, elapsed / motion.duration);
        // Slow at both ends: a quarter of the duration covers about 0.15 of the way, half of it
        // exactly 0.5.
        double eased = 0.5 - std::cos(std::numbers::pi * fraction) / 2;
        offset = {motion.x.from + (motion.x.to - motion.x.from) * eased,
                  motion.y.from + (motion.y.to - motion.y.from) * eased};
        arrived = fraction >= 1;
        if (arrived)
            offset = {motion.x.to, motion.y.to};
    } else {
        Point nearest = clampOffset({motion.x.from, motion.y.from});
        auto [x, xArrived] =
            position(motion.x.from, motion.x.timeConstant, motion.x.springsBack ? nearest.x : motion.x.to, elapsed);
        auto [y, yArrived] =
            position(motion.y.from, motion.y.timeConstant, motion.y.springsBack ? nearest.y : motion.y.to, elapsed);
        offset = {x, y};
        arrived = xArrived && yArrived;
    }
    applyContentOffset(offset);
    // The delegate may have set the offset itself, which ends this motion.
    if (arrived && motion_ && motion_->id == motion.id)
        finishMotion();
}

void ScrollView::finishMotion() {
    // Both values are read before stopMotion() clears them. Stopping comes before the delegate
    // call, so a motion started from the callback survives.
    Motion::Kind kind = motion_->kind;
    bool toTop = scrollingToTop_;
    stopMotion();
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    if (kind == Motion::Kind::Deceleration)
        delegate->didEndDecelerating(*this);
    else if (toTop)
        delegate->didScrollToTop(*this);
    else
        delegate->didEndScrollingAnimation(*this);
}

} // namespace ui
