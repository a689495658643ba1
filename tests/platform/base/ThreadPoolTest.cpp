#include "platform/base/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>

namespace {

// The end of a pool: what was queued runs, with what it submits meanwhile;
// then the workers stop and a later job is dropped, not kept or run.
TEST(ThreadPoolFinish, RunsWhatIsQueuedThenDropsLaterJobs) {
    base::ThreadPool pool;
    constexpr int kJobs = 20;
    std::atomic<int> ran = 0;
    for (int i = 0; i < kJobs; ++i) {
        pool.submit(0, [&] {
            ++ran;
            pool.submit(0, [&] { ++ran; });
        });
    }
    // Real time bounds a hang only.
    EXPECT_TRUE(pool.finish(std::chrono::seconds(30)));
    EXPECT_EQ(ran, 2 * kJobs);
    EXPECT_TRUE(pool.hasFinished());

    auto held = std::make_shared<int>();
    pool.submit(0, [held, &ran] { ++ran; });
    EXPECT_EQ(held.use_count(), 1) << "a job submitted after the end was kept";
    EXPECT_EQ(ran, 2 * kJobs);
}

// A job that cannot end makes the end give up after its bound and say so,
// rather than wait for ever.
TEST(ThreadPoolFinish, GivesUpOnAJobThatDoesNotEndInTime) {
    // Never destroyed, as the shared pool: the worker left running outlives
    // the test.
    static auto& pool = *new base::ThreadPool;
    auto release = std::make_shared<std::latch>(1);
    auto started = std::make_shared<std::latch>(1);
    pool.submit(0, [release, started] {
        started->count_down();
        release->wait();
    });
    started->wait();
    EXPECT_FALSE(pool.finish(std::chrono::milliseconds(50)));
    release->count_down();
}

} // namespace
