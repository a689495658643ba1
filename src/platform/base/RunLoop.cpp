#include "platform/base/RunLoop.h"

#include "platform/base/ClockWait.h"
#include "platform/base/DelayedDispatch.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/InFlight.h"
#include "platform/base/ThreadPool.h"
#include "platform/base/Timer.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdio>
#include <tuple>
#include <utility>

namespace base {

namespace {

thread_local RunLoop* overrideLoop = nullptr;

struct MainLoop {
    std::mutex mutex;
    std::shared_ptr<RunLoop> loop;
    std::atomic<RunLoop*> pointer{nullptr};
};

// Never destroyed: work that outlives the host's finish (a worker still
// running, a static destructor) may still ask for the main loop.
MainLoop& mainLoop() {
    static auto* main = new MainLoop;
    return *main;
}

// Dropping work may queue more; after this many rounds the rest stays.
constexpr int kDiscardRounds = 16;

Error endedError() {
    return Error::make(Error::kCancelled, "the run loop has ended");
}

} // namespace

struct RunLoop::SyncCall {
    enum class State { Waiting, Running, Done, Refused };

    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Waiting;
    Function function;
};

RunLoop::RunLoop() = default;

RunLoop::~RunLoop() = default;

std::shared_ptr<RunLoop>& RunLoop::threadLoop() {
    thread_local std::shared_ptr<RunLoop> loop;
    if (!loop) {
        loop = std::shared_ptr<RunLoop>(new RunLoop);
        loop->thread_ = std::this_thread::get_id();
    }
    return loop;
}

RunLoop& RunLoop::current() {
    return overrideLoop ? *overrideLoop : *threadLoop();
}

RunLoop& RunLoop::main() {
    auto& main = mainLoop();
    if (auto* loop = main.pointer.load(std::memory_order_acquire))
        return *loop;
    std::lock_guard lock(main.mutex);
    if (!main.loop) {
        main.loop = threadLoop();
        main.pointer.store(main.loop.get(), std::memory_order_release);
    }
    return *main.loop;
}

void RunLoop::setMainThread() {
    auto& main = mainLoop();
    std::lock_guard lock(main.mutex);
    main.loop = threadLoop();
    main.pointer.store(main.loop.get(), std::memory_order_release);
}

bool RunLoop::isMainThread() {
    return !overrideLoop && threadLoop().get() == mainLoop().pointer.load(std::memory_order_acquire);
}

std::shared_ptr<RunLoop> RunLoop::createDetached() {
    return std::shared_ptr<RunLoop>(new RunLoop);
}

RunLoop::ScopedCurrent::ScopedCurrent(RunLoop& loop) : previous_(std::exchange(overrideLoop, &loop)) {
}

RunLoop::ScopedCurrent::~ScopedCurrent() {
    overrideLoop = previous_;
}

RunLoopMode RunLoop::mode() const {
    std::lock_guard lock(mutex_);
    return mode_;
}

void RunLoop::enterTracking() {
    std::lock_guard lock(mutex_);
    mode_ = RunLoopMode::Tracking;
}

void RunLoop::exitTracking() {
    {
        std::lock_guard lock(mutex_);
        mode_ = RunLoopMode::Default;
    }
    wake();
}

void RunLoop::schedule(const std::shared_ptr<Timer>& timer, RunLoopMode modes) {
    if (!timer)
        return;
    {
        std::lock_guard lock(mutex_);
        if (!timer->attach(sharedFrom(*this), nextOrder_))
            return;
        auto it = std::find_if(timers_.begin(), timers_.end(), [&](auto& entry) { return entry.timer == timer; });
        if (it != timers_.end()) {
            it->modes = it->modes | modes;
        } else {
            timers_.push_back({timer, modes});
            ++nextOrder_;
        }
    }
    wake();
}

std::shared_ptr<Timer> RunLoop::performAfter(double delay, Function function, RunLoopMode modes) {
    auto timer = Timer::create(delay, false, [function = std::move(function)](Timer&) { function(); });
    schedule(timer, modes);
    return timer;
}

std::shared_ptr<Timer> RunLoop::performAfter(const PerformKey& key, double delay, Function function,
                                             RunLoopMode modes) {
    cancelPerforms(key);
    auto timer = performAfter(delay, std::move(function), modes);
    std::lock_guard lock(mutex_);
    keyedPerforms_[key] = timer;
    return timer;
}

void RunLoop::cancelPerforms(const PerformKey& key) {
    std::shared_ptr<Timer> pending;
    {
        std::lock_guard lock(mutex_);
        auto it = keyedPerforms_.find(key);
        if (it == keyedPerforms_.end())
            return;
        pending = it->second.lock();
        keyedPerforms_.erase(it);
    }
    if (pending)
        pending->invalidate();
}

void RunLoop::cancelPerforms(const void* object) {
    std::vector<std::shared_ptr<Timer>> pending;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(keyedPerforms_, [&](auto& entry) {
            if (entry.first.object != object)
                return false;
            if (auto timer = entry.second.lock())
                pending.push_back(std::move(timer));
            return true;
        });
    }
    for (auto& timer : pending)
        timer->invalidate();
}

void RunLoop::post(Function function) {
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(function));
        ++wakeCount_;
    }
    condition_.notify_all();
}

void RunLoop::dispatch(Function function) {
    post(std::move(function));
}

Status RunLoop::dispatchSync(Function function) {
    if (ownsCurrentThread()) {
        function();
        return {};
    }
    auto call = std::make_shared<SyncCall>();
    call->function = std::move(function);
    {
        std::lock_guard lock(mutex_);
        if (ended_)
            return endedError();
        syncCalls_.push_back(call);
        queued_.push_back([call] {
            {
                std::lock_guard lock(call->mutex);
                // Refused meanwhile: its caller has gone on.
                if (call->state != SyncCall::State::Waiting)
                    return;
                call->state = SyncCall::State::Running;
            }
            call->function();
            call->function = nullptr;
            std::lock_guard lock(call->mutex);
            call->state = SyncCall::State::Done;
            call->changed.notify_all();
        });
        ++wakeCount_;
    }
    condition_.notify_all();
    bool ran;
    {
        ThreadPool::BlockingScope blocking;
        std::unique_lock lock(call->mutex);
        call->changed.wait(
            lock, [&] { return call->state == SyncCall::State::Done || call->state == SyncCall::State::Refused; });
        ran = call->state == SyncCall::State::Done;
        if (!ran)
            call->function = nullptr;
    }
    forgetSyncCall(*call);
    if (!ran)
        return endedError();
    return {};
}

void RunLoop::forgetSyncCall(const SyncCall& call) {
    std::lock_guard lock(mutex_);
    std::erase_if(syncCalls_, [&](const auto& waiting) { return waiting.get() == &call; });
}

void RunLoop::end() {
    std::vector<std::shared_ptr<SyncCall>> waiting;
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
        waiting.swap(syncCalls_);
    }
    for (auto& call : waiting) {
        std::lock_guard lock(call->mutex);
        // A call the loop is running already ends as it would have.
        if (call->state == SyncCall::State::Waiting) {
            call->state = SyncCall::State::Refused;
            call->changed.notify_all();
        }
    }
}

void RunLoop::discardPendingWork() {
    for (int round = 0; round < kDiscardRounds; ++round) {
        std::vector<ScheduledTimer> timers;
        std::deque<Function> queued;
        {
            std::lock_guard lock(mutex_);
            timers.swap(timers_);
            queued.swap(queued_);
            keyedPerforms_.clear();
        }
        if (timers.empty() && queued.empty())
            return;
        for (auto& entry : timers)
            entry.timer->invalidate();
    }
}

void RunLoop::run() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (std::exchange(stopRequested_, false))
                return;
        }
        runOnce(kNoDeadline);
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
        ++wakeCount_;
    }
    condition_.notify_all();
}

bool RunLoop::runOnce(double timeout) {
    if (runPass())
        return true;
    waitForWork(Clock::current().uptime() + timeout);
    return runPass();
}

bool RunLoop::runUntilIdle() {
    bool ran = false;
    for (;;) {
        bool progress = DelayedDispatch::shared().releaseDue();
        progress = runPass() || progress;
        if (!progress)
            return ran;
        ran = true;
    }
}

void RunLoop::advance(double seconds) {
    auto* clock = installedVirtualClock();
    assert(clock && "advance() needs a VirtualClock");
    if (!clock)
        return;
    double target = clock->uptime() + seconds;
    settleInFlight();
    for (;;) {
        double next;
        {
            std::lock_guard lock(mutex_);
            next = nextDeadlineLocked();
        }
        next = std::min(next, DelayedDispatch::shared().nextDeadline());
        if (next > target)
            break;
        advanceVirtualClockTo(*clock, next);
        settleInFlight();
    }
    advanceVirtualClockTo(*clock, target);
    settleInFlight();
}

void RunLoop::settleInFlight() {
    const auto patience = std::chrono::steady_clock::now() + kInFlightPatience;
    for (;;) {
        runUntilIdle();
        if (InFlight::count() != 0) {
            if (std::chrono::steady_clock::now() > patience) {
                // A hang, or work counted that never settles: time moves on
                // so the caller's own checks can fail.
                std::fprintf(stderr, "RunLoop: virtual time moves with %lld unit(s) of work still in flight\n",
                             static_cast<long long>(InFlight::count()));
                return;
            }
            waitForInFlight();
            continue;
        }
        // Nothing in flight: whatever it brought is queued by now.
        if (!runUntilIdle())
            return;
    }
}

void RunLoop::waitForInFlight() {
    std::unique_lock lock(mutex_);
    const uint64_t seen = wakeCount_;
    condition_.wait_for(lock, kInFlightSlice, [&] {
        return wakeCount_ != seen || stopRequested_ || !queued_.empty() || InFlight::count() == 0;
    });
}

void RunLoop::resetForTesting() {
    discardPendingWork();
    std::lock_guard lock(mutex_);
    mode_ = RunLoopMode::Default;
    stopRequested_ = false;
    ended_ = false;
}

bool RunLoop::runPass() {
    bool ran = runQueuedCalls();
    ran = runDueTimers() || ran;
    // Work collected by queues for tests stands in for the worker threads,
    // which run alongside the main loop.
    if (this == mainLoop().pointer.load(std::memory_order_acquire) && DispatchQueue::isManualForTesting())
        ran = DispatchQueue::drainAllForTesting() || ran;
    return ran;
}

bool RunLoop::runQueuedCalls() {
    std::deque<Function> calls;
    {
        std::lock_guard lock(mutex_);
        calls.swap(queued_);
    }
    for (auto& call : calls)
        call();
    return !calls.empty();
}

bool RunLoop::runDueTimers() {
    double now = Clock::current().uptime();
    std::vector<std::tuple<double, uint64_t, std::shared_ptr<Timer>>> due;
    {
        std::lock_guard lock(mutex_);
        for (auto& entry : timers_) {
            if (includesMode(entry.modes, mode_) && entry.timer->isDue(now))
                due.emplace_back(entry.timer->fireDate(), entry.timer->order_, entry.timer);
        }
    }
    std::sort(due.begin(), due.end(), [](auto& a, auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    bool ran = false;
    for (auto& [date, order, timer] : due) {
        // An earlier callback may have invalidated this timer or changed the
        // mode.
        bool eligible;
        {
            std::lock_guard lock(mutex_);
            // Captured by an initialiser: not every compiler captures a
            // structured binding.
            auto it = std::find_if(timers_.begin(), timers_.end(),
                                   [&timer = timer](auto& entry) { return entry.timer == timer; });
            eligible = it != timers_.end() && includesMode(it->modes, mode_);
        }
        if (!eligible)
            continue;
        timer->fireOnLoop(now);
        ran = true;
    }
    return ran;
}

double RunLoop::nextDeadlineLocked() const {
    double next = kNoDeadline;
    for (auto& entry : timers_) {
        if (includesMode(entry.modes, mode_) && entry.timer->isValid())
            next = std::min(next, entry.timer->fireDate());
    }
    return next;
}

void RunLoop::waitForWork(double limit) {
    auto* clock = installedVirtualClock();
    std::unique_lock lock(mutex_);
    if (stopRequested_ || !queued_.empty())
        return;
    double deadline = std::min(nextDeadlineLocked(), limit);
    uint64_t seen = wakeCount_;
    auto woken = [&] {
        return wakeCount_ != seen || stopRequested_ || !queued_.empty();
    };
    if (clock) {
        deadline = std::min(deadline, DelayedDispatch::shared().nextDeadline());
        if (deadline != kNoDeadline) {
            // Waiting on virtual time is moving it, but only once nothing is
            // on its way here that the move could overtake.
            if (InFlight::count() != 0) {
                lock.unlock();
                waitForInFlight();
                return;
            }
            lock.unlock();
            advanceVirtualClockTo(*clock, deadline);
            DelayedDispatch::shared().releaseDue();
            return;
        }
    }
    waitUntilUptime(condition_, lock, deadline, woken);
}

void RunLoop::removeTimer(const Timer& timer) {
    std::shared_ptr<Timer> removed;
    std::lock_guard lock(mutex_);
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](auto& entry) { return entry.timer.get() == &timer; });
    if (it != timers_.end()) {
        // Released after the lock: the timer may be in its last reference.
        removed = std::move(it->timer);
        timers_.erase(it);
    }
    std::erase_if(keyedPerforms_, [&](auto& entry) {
        auto pending = entry.second.lock();
        return !pending || pending.get() == &timer;
    });
}

void RunLoop::wake() {
    {
        std::lock_guard lock(mutex_);
        ++wakeCount_;
    }
    condition_.notify_all();
}

bool RunLoop::ownsCurrentThread() const {
    return thread_ == std::this_thread::get_id();
}

} // namespace base
