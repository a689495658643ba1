#pragma once

#include "platform/base/RunLoopMode.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <functional>
#include <memory>
#include <mutex>

namespace base {

class RunLoop;

// A one-shot or repeating timer on a run loop.
//
// A timer fires only on the loop it was scheduled on, only while that loop
// runs, and only in the modes it was scheduled for. A repeating timer re-arms
// at fireDate + interval; when the loop was late it skips the missed intervals
// and fires at the first multiple after the present, never more than once per
// loop pass. A one-shot timer invalidates itself after firing.
//
// Deadlines are uptime seconds of Clock::current(). A scheduled timer may be
// invalidated or re-dated from any thread; its callback runs on its loop.
class Timer final : public SharedRoot {
public:
    using Callback = std::function<void(Timer&)>;

    // Made but not scheduled; first fire date is now + interval.
    static std::shared_ptr<Timer> create(double interval, bool repeats, Callback callback, Value userInfo = {});
    // Made and scheduled on the current thread's run loop.
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Callback callback,
                                            RunLoopMode modes = RunLoopMode::Default, Value userInfo = {});

    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    const Value& userInfo() const { return userInfo_; }

    double fireDate() const;
    void setFireDate(double uptime);

    bool isValid() const;
    // Stops the timer for good and releases its callback (and what it holds).
    // Safe from inside the callback.
    void invalidate();

    // Calls the callback now. A repeating timer keeps its schedule; a one-shot
    // timer is invalidated afterwards.
    void fire();

private:
    friend class RunLoop;

    Timer(double interval, bool repeats, Callback callback, Value userInfo);

    // The loop's side of firing: calls the callback and re-arms or retires.
    void fireOnLoop(double now);
    bool attach(const std::shared_ptr<RunLoop>& loop, uint64_t order);
    bool isDue(double now) const;

    const double interval_;
    const bool repeats_;
    const Value userInfo_;

    mutable std::mutex mutex_;
    Callback callback_;
    double fireDate_;
    bool valid_ = true;
    std::weak_ptr<RunLoop> loop_;
    // Scheduling order: timers due at the same date fire in it.
    uint64_t order_ = 0;
};

} // namespace base
