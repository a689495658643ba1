#pragma once

#include "platform/base/Result.h"
#include "platform/base/RunLoopMode.h"
#include "platform/base/SharedRoot.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace base {

class Timer;

// Names a delayed call so that a newer call under the same key replaces the
// pending one: an object (any address that identifies it) and a name, or a
// name alone.
struct PerformKey {
    PerformKey(std::string name) : name(std::move(name)) {}
    PerformKey(const char* name) : name(name) {}
    PerformKey(const void* object, std::string name) : object(object), name(std::move(name)) {}

    auto operator<=>(const PerformKey&) const = default;

    const void* object = nullptr;
    std::string name;
};

// The event loop of one thread: timers, delayed calls, next-turn calls and
// calls dispatched from other threads.
//
// Each thread that asks gets its own loop (current()). The main loop is the
// loop of the thread that called setMainThread(); the host calls it first
// thing. If nobody did, the first thread to ask for main() becomes the main
// thread.
//
// A pass runs, in order, the calls queued before the pass began (next-turn
// and dispatched calls, in every mode), then the timers due when the timer
// phase began that are scheduled for the current mode, ordered by fire date
// and then by scheduling order. Work added during a pass waits for the next.
//
// Time is Clock::current()'s uptime. With the system clock a loop that has
// nothing to do sleeps until its next deadline or until work is dispatched to
// it. With a VirtualClock nothing sleeps on a deadline: advance() moves the
// clock from deadline to deadline and runs what is due at each, and a loop
// that would wait for a deadline (runOnce(), run()) moves the virtual clock to
// it instead. Neither moves a virtual clock while work is in flight
// (base::InFlight): they wait for it to arrive first, so what a peer answers
// reaches the loop at the same virtual time however long it took.
class RunLoop final : public SharedRoot {
public:
    using Function = std::function<void()>;

    static RunLoop& current();
    static RunLoop& main();
    // Makes the calling thread's loop the main loop.
    static void setMainThread();
    // True on the main loop's thread (false while the thread stands in for a
    // background queue, see ScopedCurrent).
    static bool isMainThread();

    // A loop bound to no thread: it never runs unless someone drives it.
    static std::shared_ptr<RunLoop> createDetached();

    // Makes `loop` the calling thread's current() until destroyed. Queues use
    // it so that work they run in place of a worker thread sees a worker's
    // (never running) loop.
    class ScopedCurrent {
    public:
        explicit ScopedCurrent(RunLoop& loop);
        ~ScopedCurrent();
        ScopedCurrent(const ScopedCurrent&) = delete;
        ScopedCurrent& operator=(const ScopedCurrent&) = delete;

    private:
        RunLoop* previous_;
    };

    // Modes: Default normally, Tracking between enterTracking() and
    // exitTracking() (a scroll view being dragged).
    RunLoopMode mode() const;
    void enterTracking();
    void exitTracking();

    // Adds a timer for `modes`; scheduling it again adds modes. A timer
    // belongs to one loop: scheduling it on a second loop does nothing.
    void schedule(const std::shared_ptr<Timer>& timer, RunLoopMode modes = RunLoopMode::Default);

    // Calls `function` after `delay` seconds. Invalidating the returned timer
    // cancels the call.
    std::shared_ptr<Timer> performAfter(double delay, Function function, RunLoopMode modes = RunLoopMode::Default);
    // The same, replacing any call still pending under `key`.
    std::shared_ptr<Timer> performAfter(const PerformKey& key, double delay, Function function,
                                        RunLoopMode modes = RunLoopMode::Default);
    void cancelPerforms(const PerformKey& key);
    // Cancels every keyed call of `object`.
    void cancelPerforms(const void* object);

    // Next-turn call: runs after the current pass, in order, in every mode.
    // Safe from any thread.
    void post(Function function);
    // A call from any thread; wakes the loop. Main-queue work arrives here.
    void dispatch(Function function);
    // Runs `function` on this loop and returns when it has run; runs it inline
    // when called on the loop's own thread. Once the loop has ended (end())
    // it fails at once without running `function`, also for a call that was
    // already waiting; until then it waits for as long as the loop does not
    // run.
    [[nodiscard]] Status dispatchSync(Function function);

    // The loop turns no more: the host calls it once the main loop's last
    // pass has run. Synchronous calls from other threads fail from now on;
    // queued calls and timers stay until discardPendingWork().
    void end();
    // Drops the queued calls and timers, destroying them on the calling
    // thread, again while dropping them queues more (a bounded number of
    // rounds).
    void discardPendingWork();

    // Runs passes until stop().
    void run();
    // Ends run() after the pass under way; safe from any thread.
    void stop();
    // One pass; when nothing is runnable, first waits up to `timeout` seconds
    // for a deadline or dispatched work. Returns whether anything ran.
    bool runOnce(double timeout);
    // Runs passes until nothing is runnable at the present time; time does not
    // move. On the main loop, while queues collect work for tests, also drains
    // them until both are idle. Returns whether anything ran.
    bool runUntilIdle();
    // Virtual clock only: moves time forward `seconds`, stepping to each
    // deadline on the way in order and running what is due at each step.
    // Before each step, and once more at the end, it lets the work in flight
    // (base::InFlight) arrive and runs what it brings.
    void advance(double seconds);

    // Drops every source (timers are invalidated), returns to Default and
    // takes synchronous calls again.
    void resetForTesting();

    ~RunLoop();

private:
    struct ScheduledTimer {
        std::shared_ptr<Timer> timer;
        RunLoopMode modes;
    };

    // A synchronous call's hand-over between its caller and the loop.
    struct SyncCall;

    friend class Timer;

    RunLoop();
    static std::shared_ptr<RunLoop>& threadLoop();

    // How long (real time) a move of virtual time waits for work in flight
    // before it moves anyway, and how often it looks again meanwhile.
    static constexpr std::chrono::seconds kInFlightPatience{20};
    static constexpr std::chrono::milliseconds kInFlightSlice{2};

    bool runPass();
    // Runs what is runnable until nothing is in flight and nothing is left.
    void settleInFlight();
    void waitForInFlight();
    bool runQueuedCalls();
    bool runDueTimers();
    bool hasRunnableWorkLocked(double now) const;
    double nextDeadlineLocked() const;
    // Waits for work up to the uptime `limit`; see the class comment.
    void waitForWork(double limit);
    void removeTimer(const Timer& timer);
    void wake();
    bool ownsCurrentThread() const;
    void forgetSyncCall(const SyncCall& call);

    mutable std::mutex mutex_;
    std::condition_variable condition_;
    std::vector<ScheduledTimer> timers_;
    std::deque<Function> queued_;
    std::map<PerformKey, std::weak_ptr<Timer>> keyedPerforms_;
    // Synchronous calls whose callers wait, for end() to refuse.
    std::vector<std::shared_ptr<SyncCall>> syncCalls_;
    RunLoopMode mode_ = RunLoopMode::Default;
    bool stopRequested_ = false;
    bool ended_ = false;
    uint64_t wakeCount_ = 0;
    uint64_t nextOrder_ = 0;
    std::thread::id thread_;
};

} // namespace base
