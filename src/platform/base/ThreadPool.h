#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace base {

// The worker threads behind the global and created queues. Jobs run by
// priority, then in submission order. A worker that blocks waiting for other
// queue work (BlockingScope) does not count against the concurrency, so a
// pool full of waiting workers grows instead of deadlocking.
class ThreadPool {
public:
    // Never destroyed: the host ends it with finish() before exit.
    static ThreadPool& shared();

    // Higher priorities run first. Once the pool has finished the job is
    // dropped on the calling thread.
    void submit(int priority, std::function<void()> job);

    // The end of the pool, before the process exits: the jobs queued and
    // running, and those they submit meanwhile, get up to `bound` of real
    // time to end; then the workers stop, those that stopped are joined and
    // later jobs are dropped. Returns whether every worker stopped in time;
    // one that did not is left to run on.
    bool finish(std::chrono::milliseconds bound);
    bool hasFinished() const;
    // Takes jobs again after finish().
    void resetForTesting();

    class BlockingScope {
    public:
        BlockingScope();
        ~BlockingScope();
        BlockingScope(const BlockingScope&) = delete;
        BlockingScope& operator=(const BlockingScope&) = delete;

    private:
        bool counted_;
    };

    ThreadPool();
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

private:
    struct Job {
        int priority;
        uint64_t order;
        std::function<void()> run;
        bool operator<(const Job& other) const {
            return priority != other.priority ? priority < other.priority : order > other.order;
        }
    };

    void workerMain();
    void growIfStarvedLocked();
    // Stops the workers; joins them when `join`, else leaves them to end.
    void stopWorkers(bool join);

    mutable std::mutex mutex_;
    std::condition_variable condition_;
    // Told when a worker becomes idle, for finish().
    std::condition_variable idleChanged_;
    // A max-heap on Job::operator<.
    std::vector<Job> jobs_;
    std::vector<std::thread> threads_;
    const size_t concurrency_;
    size_t idle_ = 0;
    size_t blocked_ = 0;
    uint64_t nextOrder_ = 0;
    bool stopping_ = false;
};

} // namespace base
