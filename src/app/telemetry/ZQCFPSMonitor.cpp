/*
 * Measures frame rates from the gaps between display link ticks. Each tick stores its gap in a
 * bounded history and, when due, has the lowest and average rate recalculated from the whole
 * history. Enabling and disabling only unpause and pause the link, so the last figures stay
 * readable while it is paused.
 */
#include "app/telemetry/ZQCFPSMonitor.h"

#include "platform/base/StringFormat.h"
#include "platform/ui/animation/AnimationClock.h"
#include "platform/ui/animation/DisplayLink.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A frame this long or longer (a pause, a stall) leaves the figures alone.
constexpr double kFpsMonitorLongFrame = 0.1;
// The figures are worked out at most once a frame.
constexpr float kFpsMonitorUpdateInterval = 1.0f / 60;

} // namespace

ZQCFPSMonitor::ZQCFPSMonitor() {
    resetForTesting();
}

void ZQCFPSMonitor::enable() {
    // The pause flag doubles as the enabled state, so a second enable does not start the link
    // again.
    if (!displayLink_->isPaused())
        return;
    displayLink_->setPaused(false);
    displayLink_->start();
}

void ZQCFPSMonitor::disable() {
    if (!displayLink_->isPaused())
        displayLink_->setPaused(true);
}

bool ZQCFPSMonitor::isEnabled() const {
    return !displayLink_->isPaused();
}

std::string ZQCFPSMonitor::minFPSString() const {
    return base::format("%.f", minFPS_);
}

std::string ZQCFPSMonitor::averageFPSString() const {
    return base::format("%.f", avgFPS_);
}

void ZQCFPSMonitor::tick(double timestamp) {
    const double interval = timestamp - displayLinkTickTimeLast_;
    historyDTList_.push_front(interval);
    // New intervals go in at the front, so shrinking the list drops the oldest one.
    if (historyDTList_.size() > kMaxHistory)
        historyDTList_.resize(kMaxHistory);
    displayLinkTickTimeLast_ = timestamp;
    // A long interval is already in the history by now; only this tick's calculation is skipped.
    // With 8 ms frames the figures are renewed on every third tick, at 24 ms.
    if (interval < kFpsMonitorLongFrame && displayLinkTickTimeLast_ - lastUpdateTime_ >= kFpsMonitorUpdateInterval)
        workOutFigures();
}

void ZQCFPSMonitor::workOutFigures() {
    double longest = std::numeric_limits<double>::min();
    double sum = 0;
    for (double interval : historyDTList_) {
        longest = std::max(longest, interval);
        sum += interval;
    }
    const auto count = static_cast<double>(historyDTList_.size());
    minFPS_ = std::round(1.0f / static_cast<float>(longest));
    // The rate of the mean interval, not the mean of the rates: 16, 16 and 34 ms average 22 ms,
    // giving 45, while the lowest rate is 29.
    avgFPS_ = std::round(1.0f / static_cast<float>(sum / count));
    lastUpdateTime_ = displayLinkTickTimeLast_;
}

void ZQCFPSMonitor::resetForTesting() {
    if (displayLink_)
        displayLink_->invalidate();
    // Paused until enabled; the callback reaches the monitor, which lives for
    // the process.
    displayLink_ = ui::DisplayLink::create([this](ui::DisplayLink& link) { tick(link.timestamp()); });
    displayLink_->setPaused(true);
    displayLinkTickTimeLast_ = ui::AnimationClock::now();
    lastUpdateTime_ = 0;
    minFPS_ = 0;
    avgFPS_ = 0;
    historyDTList_.clear();
}
