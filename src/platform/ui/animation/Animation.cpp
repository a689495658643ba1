#include "platform/ui/animation/Animation.h"

#include "platform/base/ClockWait.h"
#include "platform/ui/animation/AnimationDelegate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

double Animation::effectiveDuration() const {
    return duration_ > 0 ? duration_ : kDefaultDuration;
}

double Animation::activeDuration() const {
    double pass = effectiveDuration() * (autoreverses_ ? 2 : 1);
    if (std::isinf(repeatCount_))
        return std::numeric_limits<double>::infinity();
    return pass * (repeatCount_ > 0 ? repeatCount_ : 1);
}

std::optional<double> Animation::passTime(double elapsed) const {
    double duration = effectiveDuration();
    double cycle = duration * (autoreverses_ ? 2 : 1);
    double active = activeDuration();
    double t = elapsed - beginTime_;
    bool backwards = fillMode_ == FillMode::Backwards || fillMode_ == FillMode::Both;
    bool forwards = fillMode_ == FillMode::Forwards || fillMode_ == FillMode::Both;
    if (t < -base::kDeadlineSlack)
        return backwards ? std::optional(0.0) : std::nullopt;
    bool atEnd = t >= active - base::kDeadlineSlack;
    if (atEnd) {
        if (!forwards)
            return std::nullopt;
        t = active;
    }
    t = std::max(t, 0.0);
    double passes = std::floor(t / cycle);
    double intoCycle = t - passes * cycle;
    // The end of a whole number of passes shows the end of the last one, not
    // the start of the next.
    if (atEnd && passes > 0 && intoCycle < base::kDeadlineSlack)
        intoCycle = cycle;
    if (autoreverses_ && intoCycle > duration)
        return 2 * duration - intoCycle;
    return std::min(intoCycle, duration);
}

void Animation::applyAt(double elapsed, const LayerPresentation& model, LayerPresentation& values) const {
    if (auto time = passTime(elapsed))
        apply(*time, model, values);
}

double Animation::easedProgress(double time) const {
    double progress = time / effectiveDuration();
    return timingFunction_ ? timingFunction_->apply(progress) : std::clamp(progress, 0.0, 1.0);
}

void Animation::notifyDidStart() {
    if (auto delegate = this->delegate())
        delegate->animationDidStart(*this);
    if (didStart_)
        didStart_();
}

void Animation::notifyDidStop(bool finished) {
    if (auto delegate = this->delegate())
        delegate->animationDidStop(*this, finished);
    if (didStop_)
        didStop_(finished);
}

} // namespace ui
