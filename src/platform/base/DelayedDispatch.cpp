#include "platform/base/DelayedDispatch.h"

#include "platform/base/ClockWait.h"

#include <vector>

namespace base {

DelayedDispatch& DelayedDispatch::shared() {
    static auto* shared = new DelayedDispatch;
    return *shared;
}

DelayedDispatch::~DelayedDispatch() {
    stopThread();
}

void DelayedDispatch::stopThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    condition_.notify_all();
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

void DelayedDispatch::schedule(double deadline, std::function<void()> release) {
    {
        std::lock_guard lock(mutex_);
        // Dropped with `release`, after the lock.
        if (finished_)
            return;
        entries_.emplace(std::pair(deadline, nextOrder_++), std::move(release));
        ++changeCount_;
        if (!thread_.joinable())
            thread_ = std::thread([this] { threadMain(); });
    }
    condition_.notify_all();
}

double DelayedDispatch::nextDeadline() const {
    std::lock_guard lock(mutex_);
    return entries_.empty() ? kNoDeadline : entries_.begin()->first.first;
}

bool DelayedDispatch::releaseDue() {
    std::vector<std::function<void()>> due;
    {
        double now = Clock::current().uptime();
        std::lock_guard lock(mutex_);
        auto end = entries_.begin();
        while (end != entries_.end() && end->first.first <= now + kDeadlineSlack) {
            due.push_back(std::move(end->second));
            ++end;
        }
        entries_.erase(entries_.begin(), end);
    }
    for (auto& release : due)
        release();
    return !due.empty();
}

void DelayedDispatch::finish() {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    stopThread();
    dropEntries();
}

void DelayedDispatch::resetForTesting() {
    dropEntries();
    std::lock_guard lock(mutex_);
    finished_ = false;
}

void DelayedDispatch::dropEntries() {
    decltype(entries_) dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(entries_);
    ++changeCount_;
}

void DelayedDispatch::threadMain() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        double deadline = entries_.empty() ? kNoDeadline : entries_.begin()->first.first;
        uint64_t seen = changeCount_;
        waitUntilUptime(condition_, lock, deadline, [&] { return stopping_ || changeCount_ != seen; });
        if (stopping_ || installedVirtualClock())
            continue;
        lock.unlock();
        releaseDue();
        lock.lock();
    }
}

} // namespace base
