#include "platform/base/RunLoop.h"

#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Error.h"
#include "platform/base/Timer.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <latch>
#include <string>
#include <thread>
#include <vector>

using base::RunLoop;
using base::RunLoopMode;
using base::Timer;

namespace {

class RunLoopTest : public testing::Test {
protected:
    zqtest::VirtualTime time_;
    RunLoop& loop_ = RunLoop::main();
};

TEST_F(RunLoopTest, TimersWaitForTheirModeWhileTracking) {
    struct Case {
        const char* name;
        RunLoopMode modes;
        bool firesWhileTracking;
    };
    const Case kCases[] = {
        {"default only", RunLoopMode::Default, false},
        {"tracking only", RunLoopMode::Tracking, true},
        {"common", RunLoopMode::Common, true},
    };
    for (auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        Timer::scheduled(
            1, false, [&](Timer&) { ++fired; }, c.modes);
        loop_.enterTracking();
        time_.advance(2);
        EXPECT_EQ(fired, c.firesWhileTracking ? 1 : 0);
        loop_.exitTracking();
        time_.runUntilIdle();
        EXPECT_EQ(fired, 1);
    }
}

TEST_F(RunLoopTest, OneShotAndRepeatingFireCounts) {
    struct Case {
        const char* name;
        double interval;
        bool repeats;
        int expectedFires;
    };
    const Case kCases[] = {
        {"one-shot", 3, false, 1},
        {"repeating", 3, true, 3},
        {"repeating, fires exactly at the end", 2.5, true, 4},
    };
    for (auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        auto timer = Timer::scheduled(c.interval, c.repeats, [&](Timer&) { ++fired; });
        time_.advance(10);
        EXPECT_EQ(fired, c.expectedFires);
        EXPECT_EQ(timer->isValid(), c.repeats);
        timer->invalidate();
    }
}

TEST_F(RunLoopTest, LateRepeatingTimerFiresOnceAndSkipsMissedIntervals) {
    double start = time_.uptime();
    int fired = 0;
    auto timer = Timer::scheduled(1, true, [&](Timer&) { ++fired; });
    loop_.enterTracking();
    time_.advance(5.5);
    loop_.exitTracking();
    time_.runUntilIdle();
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(timer->fireDate(), start + 6);
}

TEST_F(RunLoopTest, InvalidatingInsideItsOwnCallbackStopsAndReleasesIt) {
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    int fired = 0;
    auto timer = Timer::scheduled(1, true, [&fired, held](Timer& self) {
        if (++fired == 2)
            self.invalidate();
    });
    held.reset();
    time_.advance(10);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(watch.expired());
}

TEST_F(RunLoopTest, EarlierTimerInTheSamePassCanHoldBackALaterOne) {
    struct Case {
        const char* name;
        std::function<void(Timer& later)> earlierDoes;
        int laterFiresAfterTracking;
    };
    const Case kCases[] = {
        {"invalidates it", [](Timer& later) { later.invalidate(); }, 0},
        {"starts tracking", [&](Timer&) { loop_.enterTracking(); }, 1},
    };
    for (auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int laterFired = 0;
        auto later = Timer::create(1, false, [&](Timer&) { ++laterFired; });
        auto earlier = Timer::create(1, false, [&](Timer&) { c.earlierDoes(*later); });
        later->setFireDate(earlier->fireDate());
        loop_.schedule(earlier, RunLoopMode::Common);
        loop_.schedule(later);
        time_.advance(5);
        EXPECT_EQ(laterFired, 0);
        loop_.exitTracking();
        time_.runUntilIdle();
        EXPECT_EQ(laterFired, c.laterFiresAfterTracking);
    }
}

TEST_F(RunLoopTest, DueTimersFireByDateThenSchedulingOrder) {
    std::vector<std::string> fired;
    auto make = [&](std::string name, double delay) {
        auto timer = Timer::create(0, false, [&fired, name](Timer&) { fired.push_back(name); });
        timer->setFireDate(time_.uptime() + delay);
        return timer;
    };
    auto late = make("late", 3);
    auto c = make("c", 2);
    auto a = make("a", 2);
    auto b = make("b", 2);
    auto early = make("early", 1);
    for (auto& timer : {late, c, a, b, early})
        loop_.schedule(timer);
    loop_.performAfter(2, [&] { fired.push_back("perform"); });
    // One advance covers all dates: each is stepped to in turn.
    time_.advance(10);
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "c", "a", "b", "perform", "late"}));
}

TEST_F(RunLoopTest, NewerKeyedPerformCancelsThePendingOne) {
    std::vector<int> fired;
    int owner = 0;
    for (int call = 1; call <= 3; ++call) {
        loop_.performAfter({&owner, "search"}, 1.0, [&fired, call] { fired.push_back(call); });
        time_.advance(0.4);
    }
    // The third call was made at 0.8 s; it is due at 1.8 s.
    EXPECT_TRUE(fired.empty());
    time_.advance(0.5);
    EXPECT_TRUE(fired.empty());
    time_.advance(0.1);
    EXPECT_EQ(fired, std::vector<int>{3});
    time_.advance(10);
    EXPECT_EQ(fired, std::vector<int>{3});
}

TEST_F(RunLoopTest, KeyedPerformsAreCancelledOnlyByTheirKey) {
    int a = 0;
    int b = 0;
    std::vector<std::string> fired;
    auto perform = [&](base::PerformKey key, std::string name) {
        loop_.performAfter(key, 1, [&fired, name] { fired.push_back(name); });
    };
    perform({&a, "load"}, "a.load");
    perform({&a, "save"}, "a.save");
    perform({&b, "load"}, "b.load");
    perform("load", "plain load");
    loop_.cancelPerforms({&b, "load"});
    loop_.cancelPerforms(&a);
    time_.advance(2);
    EXPECT_EQ(fired, std::vector<std::string>{"plain load"});
}

TEST_F(RunLoopTest, PostedCallsRunNextPassInOrder) {
    std::vector<std::string> ran;
    loop_.post([&] {
        ran.push_back("a");
        loop_.post([&] { ran.push_back("c"); });
    });
    loop_.post([&] { ran.push_back("b"); });
    EXPECT_TRUE(loop_.runOnce(0));
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(loop_.runOnce(0));
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RunLoopTest, RunUntilIdleDoesNotMoveTime) {
    double start = time_.uptime();
    int fired = 0;
    Timer::scheduled(1, false, [&](Timer&) { ++fired; });
    EXPECT_FALSE(loop_.runUntilIdle());
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(time_.uptime(), start);
}

TEST_F(RunLoopTest, RunOnceWaitsInVirtualTime) {
    double start = time_.uptime();
    int fired = 0;
    Timer::scheduled(5, false, [&](Timer&) { ++fired; });
    EXPECT_FALSE(loop_.runOnce(2));
    EXPECT_DOUBLE_EQ(time_.uptime(), start + 2);
    EXPECT_TRUE(loop_.runOnce(10));
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(time_.uptime(), start + 5);
}

TEST_F(RunLoopTest, FireKeepsARepeatingScheduleAndEndsAOneShot) {
    for (bool repeats : {false, true}) {
        SCOPED_TRACE(repeats ? "repeating" : "one-shot");
        int fired = 0;
        auto timer = Timer::scheduled(
            5, repeats,
            [&](Timer& self) {
                ++fired;
                EXPECT_EQ(self.userInfo(), base::Value("info"));
            },
            RunLoopMode::Default, "info");
        double date = timer->fireDate();
        timer->fire();
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(timer->isValid(), repeats);
        EXPECT_EQ(timer->fireDate(), date);
        time_.advance(5);
        EXPECT_EQ(fired, repeats ? 2 : 1);
        timer->invalidate();
    }
}

TEST_F(RunLoopTest, DispatchFromAnotherThreadReachesTheLoop) {
    std::thread::id ranOn;
    std::thread sender([&] { loop_.dispatch([&] { ranOn = std::this_thread::get_id(); }); });
    sender.join();
    time_.runUntilIdle();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RunLoopTest, DispatchSyncReturnsAfterTheLoopRanIt) {
    int value = 0;
    int seenAfterReturn = -1;
    std::thread caller([&] {
        EXPECT_TRUE(loop_.dispatchSync([&] { value = 42; }));
        seenAfterReturn = value;
        loop_.stop();
    });
    loop_.run();
    caller.join();
    EXPECT_EQ(seenAfterReturn, 42);

    // On the loop's own thread it runs inline.
    EXPECT_TRUE(loop_.dispatchSync([&] { value = 7; }));
    EXPECT_EQ(value, 7);
}

// A loop that has ended turns no more: a synchronous call from another
// thread, one that waited when the end came as much as a later one, returns
// at once with the failure and its work never runs, also on the main queue.
TEST_F(RunLoopTest, SyncCallsToAnEndedLoopFailAtOnceAndNeverRun) {
    std::atomic<int> ran = 0;
    auto count = [&] {
        ++ran;
    };
    auto refused = [](const base::Status& status) {
        return !status && status.error().is(base::Error::kDomain, base::Error::kCancelled);
    };
    std::latch calling(1);
    auto waiting = std::async(std::launch::async, [&] {
        calling.count_down();
        return loop_.dispatchSync(count);
    });
    calling.wait();
    loop_.end();
    // Real time bounds a hang only; a waiter left hanging is let go by a pass.
    if (waiting.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "a call that waited for the loop still waits after its end";
        loop_.runUntilIdle();
    }
    EXPECT_TRUE(refused(waiting.get()));

    std::thread([&] {
        EXPECT_TRUE(refused(loop_.dispatchSync(count)));
        base::DispatchQueue::main()->sync(count);
    }).join();
    loop_.runUntilIdle();
    EXPECT_EQ(ran, 0);

    // The loop's own thread still runs its calls inline.
    EXPECT_TRUE(loop_.dispatchSync(count));
    EXPECT_EQ(ran, 1);
}

TEST_F(RunLoopTest, TimerOnALoopThatNeverRunsNeverFires) {
    std::atomic<int> fired = 0;
    std::thread worker([&] { Timer::scheduled(1, false, [&](Timer&) { ++fired; }); });
    worker.join();

    // Work of a background queue sees a worker's loop, which never runs.
    auto queue = base::DispatchQueue::createSerial("scheduler");
    queue->async([&] { Timer::scheduled(1, false, [&](Timer&) { ++fired; }); });
    time_.advance(10);
    EXPECT_EQ(fired, 0);

    queue->async(
        [&] { base::DispatchQueue::main()->async([&] { Timer::scheduled(1, false, [&](Timer&) { ++fired; }); }); });
    time_.advance(10);
    EXPECT_EQ(fired, 1);
}

TEST(RunLoopSystemClock, RunsPassesUntilADispatchedFlagIsSet) {
    auto& loop = RunLoop::current();
    bool done = false;
    std::thread worker([&] { loop.dispatch([&] { done = true; }); });
    while (!done)
        loop.runOnce(10);
    worker.join();
    EXPECT_TRUE(done);
}

} // namespace
