/*
 * Exercises dispatch queues in two settings. The first tests use real threads and the shared pool,
 * and force the order of events with latches, joins and sync calls instead of sleeping. The
 * fixture tests hold a VirtualTime, under which submitted work is collected and runs when the test
 * drains it, syncs or moves the clock. The pool and the main loop are shared by the whole process,
 * so tests that change their state put it back.
 */
#include "platform/base/DispatchQueue.h"

#include "platform/base/RunLoop.h"
#include "platform/base/ThreadPool.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using base::DispatchQueue;
using base::RunLoop;
using base::Value;

namespace {

// Keys are addresses; their values do not matter.
const char kQueueNameKey = 0;
// A separate object from the name key although it holds the same value; distinct objects have
// distinct addresses, so the two entries cannot collide.
const char kQueueSelfKey = 0;

// Runs `function` on `queue` and waits for it, from a thread that is on no
// queue, so the answer is what the queue's own work sees.
template <class F> void runOnAndWait(const std::shared_ptr<DispatchQueue>& queue, F function) {
    // The join keeps the referenced queue and function alive until the work is done.
    std::thread([&] { queue->sync(function); }).join();
}

TEST(DispatchQueueThreads, SerialQueueRunsItemsOneAtATimeInOrder) {
    auto queue = DispatchQueue::createSerial("order");
    constexpr int kSenders = 4;
    constexpr int kPerSender = 250;
    // Deliberately without a lock: the serial queue alone keeps the appends apart.
    std::vector<std::pair<int, int>> seen;
    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;
    std::vector<std::thread> senders;
    for (int sender = 0; sender < kSenders; ++sender) {
        senders.emplace_back([&, sender] {
            for (int i = 0; i < kPerSender; ++i) {
                queue->async([&, sender, i] {
                    // The increment returns the new count, so 2 means another item had entered and
                    // not yet left.
                    if (++inside > 1)
                        overlapped = true;
                    seen.emplace_back(sender, i);
                    --inside;
                });
            }
        });
    }
    // The senders must finish first, because the sync below waits for work already submitted, not
    // for work still to come.
    for (auto& sender : senders)
        sender.join();
    // A sync call runs after everything submitted before it.
    size_t count = 0;
    queue->sync([&] { count = seen.size(); });
    EXPECT_EQ(count, size_t{kSenders * kPerSender});
    EXPECT_FALSE(overlapped);
    // Order is promised per sender, not between senders: (0,0), (2,0), (0,1) is a valid sequence.
    // Each sender's numbers must count up from 0 without a gap.
    std::vector<int> next(kSenders, 0);
    for (auto [sender, i] : seen)
        EXPECT_EQ(i, next[sender]++) << "sender " << sender;
}

TEST(DispatchQueueThreads, QueueSpecificValuesTellWhichQueueIsRunning) {
    auto outer = DispatchQueue::createSerial("outer");
    auto inner = DispatchQueue::createConcurrent("inner");
    outer->setSpecific(&kQueueNameKey, "outer");
    inner->setSpecific(&kQueueNameKey, "inner");
    // Set on the outer queue alone, so that a null result on the inner queue shows that values are
    // not inherited from the queue waiting in sync.
    outer->setSpecificPointer(&kQueueSelfKey, outer.get());

    struct Seen {
        Value name;
        void* self = nullptr;
        bool outerIsCurrent = false;
        std::string label;
    };
    Seen onOuter, onInner, afterInner;
    // current() can be null off any queue, hence the empty label as a fallback.
    auto look = [&](Seen& seen) {
        seen = {DispatchQueue::getSpecific(&kQueueNameKey), DispatchQueue::getSpecificPointer(&kQueueSelfKey),
                outer->isCurrent(), DispatchQueue::current() ? DispatchQueue::current()->label() : ""};
    };
    runOnAndWait(outer, [&] {
        look(onOuter);
        inner->sync([&] { look(onInner); });
        // Looks once more after the nested sync, since returning from it must make the outer queue
        // current again.
        look(afterInner);
    });
    EXPECT_EQ(onOuter.name, Value("outer"));
    EXPECT_EQ(onOuter.self, outer.get());
    EXPECT_TRUE(onOuter.outerIsCurrent);
    EXPECT_EQ(onInner.name, Value("inner"));
    EXPECT_EQ(onInner.self, nullptr);
    EXPECT_FALSE(onInner.outerIsCurrent);
    EXPECT_EQ(onInner.label, "inner");
    EXPECT_EQ(afterInner.name, Value("outer"));

    // A plain thread belongs to no queue, so there is neither a current queue nor a value to find.
    std::thread([&] {
        EXPECT_EQ(DispatchQueue::current(), nullptr);
        EXPECT_TRUE(DispatchQueue::getSpecific(&kQueueNameKey).isNothing());
    }).join();
}

TEST(DispatchQueueThreads, SyncWaitsForAnItemAlreadyRunning) {
    auto queue = DispatchQueue::createSerial("busy");
    std::latch started(1);
    std::latch release(1);
    std::vector<std::string> order;
    queue->async([&] {
        started.count_down();
        release.wait();
        order.push_back("async");
    });
    // From here on the first item is known to be running, and it stays blocked until release is
    // counted down.
    started.wait();
    std::latch callerStarted(1);
    std::thread caller([&] {
        callerStarted.count_down();
        queue->sync([&] { order.push_back("sync"); });
    });
    // This shows that the caller thread has begun, not that it is already inside sync. The
    // expected order holds either way, as the first item occupies the queue until it has recorded
    // itself.
    callerStarted.wait();
    release.count_down();
    caller.join();
    EXPECT_EQ(order, (std::vector<std::string>{"async", "sync"}));
}

TEST(DispatchQueueThreads, WorkersBlockedInSyncDoNotStarveTheQueue) {
    // More waiting workers than the pool starts with: the pool must grow for
    // the serial queue to pass its turn on.
    constexpr int kWaiters = 24;
    auto queue = DispatchQueue::createSerial("contended");
    std::latch gate(1);
    std::latch done(kWaiters);
    // Occupies the serial queue so that the sync calls below pile up behind it, each holding a
    // pool worker.
    queue->async([&] { gate.wait(); });
    std::atomic<int> ran = 0;
    for (int i = 0; i < kWaiters; ++i) {
        DispatchQueue::global()->async([&] {
            queue->sync([&] { ++ran; });
            // Counted down after sync has returned, so once done.wait() passes, the 24 increments
            // have taken place.
            done.count_down();
        });
    }
    gate.count_down();
    done.wait();
    EXPECT_EQ(ran, kWaiters);
}

TEST(DispatchQueueThreads, MainQueueSyncFromAWorkerRunsOnTheMainLoop) {
    // Makes the test's own thread the main one, which is what the comparison of thread ids at the
    // end relies on.
    RunLoop::setMainThread();
    auto& loop = RunLoop::main();
    std::thread::id ranOn;
    DispatchQueue::global(DispatchQueue::Priority::High)->async([&] {
        // The worker blocks here until loop.run() below picks the item up on the main thread.
        DispatchQueue::main()->sync([&] {
            ranOn = std::this_thread::get_id();
            EXPECT_TRUE(DispatchQueue::main()->isCurrent());
        });
        // Stopping after the sync has returned guarantees that ranOn is set before run() ends.
        loop.stop();
    });
    loop.run();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// After the pool's end, the host's last step, later queue work is dropped,
// and a sync onto a serial queue runs at once rather than wait for a turn
// that no worker would give.
TEST(DispatchQueueThreads, AfterThePoolsEndLaterWorkIsDroppedAndSyncRunsAtOnce) {
    auto& pool = base::ThreadPool::shared();
    ASSERT_TRUE(pool.finish(std::chrono::seconds(30)));
    auto queue = DispatchQueue::createSerial("after-end");
    // The weights tell the outcomes apart: 10 means the sync alone ran, while 11 or 12 would mean
    // that dropped work ran too.
    int ran = 0;
    queue->async([&] { ran += 1; });
    DispatchQueue::global()->async([&] { ran += 1; });
    queue->sync([&] { ran += 10; });
    // The pool is shared by the process, so later tests need it usable again.
    pool.resetForTesting();
    EXPECT_EQ(ran, 10);
}

TEST(DispatchQueueThreadsDeathTest, SyncOntoTheRunningQueueIsCaught) {
    // This style runs the child from a fresh start of the test program, where a plain fork would
    // copy a process that may already have worker threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto queue = DispatchQueue::createSerial("self");
    // The death and its message are demanded in debug builds, that is, without NDEBUG.
    EXPECT_DEBUG_DEATH(runOnAndWait(queue, [&] { queue->sync([] {}); }), "already running");
}

class DispatchQueueManual : public testing::Test {
protected:
    // Lives as long as the test, from before its body to after it.
    zqtest::VirtualTime time_;
};

TEST_F(DispatchQueueManual, CollectedWorkRunsInSubmissionOrder) {
    auto a = DispatchQueue::createSerial("a");
    auto b = DispatchQueue::createSerial("b");
    a->setSpecific(&kQueueNameKey, "a");
    b->setSpecific(&kQueueNameKey, "b");
    std::vector<std::string> ran;
    // step is copied into the returned closure because the parameter is gone by the time the work
    // runs; ran is a local of the test and can be referenced.
    auto record = [&](std::string step) {
        return [&ran, step] {
            ran.push_back(step + "@" + DispatchQueue::getSpecific(&kQueueNameKey).stringOr("-"));
        };
    };
    a->async(record("1"));
    b->async([&] {
        ran.push_back("2@b");
        // Submitted while b's item runs, so it lines up behind "3" and "4", which were already
        // waiting.
        a->async(record("5"));
    });
    DispatchQueue::global()->async(record("3"));
    DispatchQueue::main()->async(record("main"));
    a->async(record("4"));
    EXPECT_TRUE(ran.empty());
    // Draining covers the serial and global queues but leaves main-queue work, which runs with the
    // loop further down.
    EXPECT_TRUE(DispatchQueue::drainAllForTesting());
    EXPECT_EQ(ran, (std::vector<std::string>{"1@a", "2@b", "3@-", "4@a", "5@a"}));
    time_.runUntilIdle();
    EXPECT_EQ(ran.back(), "main@-");
}

TEST_F(DispatchQueueManual, SyncRunsTheQueuesEarlierWorkFirst) {
    auto store = DispatchQueue::createSerial("store");
    auto other = DispatchQueue::createSerial("other");
    std::vector<std::string> ran;
    store->async([&] { ran.push_back("write"); });
    other->async([&] { ran.push_back("other"); });
    // Runs the waiting "write" first and then the block, but does not touch work waiting on other
    // queues.
    store->sync([&] { ran.push_back("read"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"write", "read"}));
    time_.runUntilIdle();
    EXPECT_EQ(ran.back(), "other");
}

TEST_F(DispatchQueueManual, AfterRunsOnVirtualTime) {
    auto queue = DispatchQueue::createSerial("later");
    std::vector<std::string> ran;
    queue->after(5, [&] { ran.push_back("queue"); });
    DispatchQueue::main()->after(3, [&] { ran.push_back("main"); });
    // Main-queue work runs in every mode.
    RunLoop::main().enterTracking();
    // 4.9 seconds pass the main queue's delay of 3 but not the other one of 5.
    time_.advance(4.9);
    EXPECT_EQ(ran, std::vector<std::string>{"main"});
    // Brings the clock to exactly 5, so work is due at its time, not just after it.
    time_.advance(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"main", "queue"}));
    RunLoop::main().exitTracking();
}

TEST_F(DispatchQueueManual, MainQueueIsCurrentOnlyOnTheMainLoop) {
    auto queue = DispatchQueue::createSerial("worker");
    // Both flags start with the wrong answer, so the test also fails if the item never runs.
    bool mainCurrentOnWorker = true;
    bool mainThreadOnWorker = true;
    EXPECT_TRUE(DispatchQueue::main()->isCurrent());
    queue->async([&] {
        mainCurrentOnWorker = DispatchQueue::main()->isCurrent();
        mainThreadOnWorker = RunLoop::isMainThread();
    });
    time_.runUntilIdle();
    EXPECT_FALSE(mainCurrentOnWorker);
    EXPECT_FALSE(mainThreadOnWorker);
}

} // namespace
