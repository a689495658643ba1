#include "platform/base/ThreadPool.h"

#include <algorithm>

namespace base {

namespace {

// Beyond this the pool stops growing even for blocked workers.
constexpr size_t kMaximumThreads = 64;

thread_local bool onPoolThread = false;

} // namespace

ThreadPool& ThreadPool::shared() {
    static auto* pool = new ThreadPool;
    return *pool;
}

ThreadPool::ThreadPool() : concurrency_(std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 8)) {
}

ThreadPool::~ThreadPool() {
    stopWorkers(true);
}

void ThreadPool::submit(int priority, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // A dropped job goes with `job`, after the lock: its captures may
        // submit again.
        if (stopping_)
            return;
        jobs_.push_back({priority, nextOrder_++, std::move(job)});
        std::push_heap(jobs_.begin(), jobs_.end());
        growIfStarvedLocked();
    }
    condition_.notify_one();
}

bool ThreadPool::finish(std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    bool ended;
    {
        std::unique_lock lock(mutex_);
        ended = idleChanged_.wait_until(lock, deadline, [&] { return jobs_.empty() && idle_ == threads_.size(); });
    }
    stopWorkers(ended);
    return ended;
}

bool ThreadPool::hasFinished() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void ThreadPool::resetForTesting() {
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

void ThreadPool::stopWorkers(bool join) {
    std::vector<std::thread> threads;
    std::vector<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        threads.swap(threads_);
        dropped.swap(jobs_);
    }
    condition_.notify_all();
    for (auto& thread : threads) {
        if (join)
            thread.join();
        else
            thread.detach();
    }
}

void ThreadPool::growIfStarvedLocked() {
    size_t working = threads_.size() - blocked_;
    if (!stopping_ && jobs_.size() > idle_ && working < concurrency_ && threads_.size() < kMaximumThreads)
        threads_.emplace_back([this] { workerMain(); });
}

void ThreadPool::workerMain() {
    onPoolThread = true;
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        idleChanged_.notify_all();
        condition_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (stopping_)
            return;
        std::pop_heap(jobs_.begin(), jobs_.end());
        auto job = std::move(jobs_.back().run);
        jobs_.pop_back();
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
    }
}

ThreadPool::BlockingScope::BlockingScope() : counted_(onPoolThread) {
    if (!counted_)
        return;
    auto& pool = shared();
    std::lock_guard lock(pool.mutex_);
    ++pool.blocked_;
    pool.growIfStarvedLocked();
}

ThreadPool::BlockingScope::~BlockingScope() {
    if (!counted_)
        return;
    auto& pool = shared();
    std::lock_guard lock(pool.mutex_);
    --pool.blocked_;
}

} // namespace base
