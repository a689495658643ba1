#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace base {

// Holds queue work submitted with a delay until its deadline (uptime of
// Clock::current()), then releases it to its queue.
//
// With the system clock a thread of its own waits for the deadlines. Under a
// virtual clock that thread stays idle: the run loop that moves the clock
// releases what became due (releaseDue()), so tests see it at the exact step.
class DelayedDispatch {
public:
    // Never destroyed: the host ends it with finish() before exit.
    static DelayedDispatch& shared();

    // Once finished, `release` is dropped on the calling thread.
    void schedule(double deadline, std::function<void()> release);
    double nextDeadline() const;
    // Releases the entries that are due, in deadline order. Returns whether
    // there were any.
    bool releaseDue();
    // Before the process exits: the thread stops and what waits is dropped,
    // on the calling thread, as is anything scheduled later.
    void finish();
    // Drops what waits and takes work again after finish().
    void resetForTesting();

    DelayedDispatch() = default;
    ~DelayedDispatch();
    DelayedDispatch(const DelayedDispatch&) = delete;
    DelayedDispatch& operator=(const DelayedDispatch&) = delete;

private:
    void threadMain();
    void stopThread();
    void dropEntries();

    mutable std::mutex mutex_;
    std::condition_variable condition_;
    std::multimap<std::pair<double, uint64_t>, std::function<void()>> entries_;
    uint64_t nextOrder_ = 0;
    uint64_t changeCount_ = 0;
    bool stopping_ = false;
    bool finished_ = false;
    std::thread thread_;
};

} // namespace base
