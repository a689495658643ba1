#include "host/ForkedHostRun.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ui/application/ApplicationDelegate.h"
#include "support/ChildExit.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <latch>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether SIGTERM waits to be taken by the process.
bool terminationPending() {
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    return sigismember(&pending, SIGTERM) == 1;
}

// A SIGTERM that arrives while the application is still being made must end
// the run once the start is done, not be lost and leave a client that only
// SIGKILL ends. The run is a child process of its own: the signal thread and
// the blocked signals stay with the process.
TEST(HostSignals, ATerminationDuringAStartEndsTheRunOnceStarted) {
    zqtest::TempFolder home;
    int started[2];
    int signalled[2];
    ASSERT_EQ(::pipe(started), 0);
    ASSERT_EQ(::pipe(signalled), 0);
    const pid_t pid = zqtest::forkForHostRun();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto slowStart = [&]() -> std::shared_ptr<ui::ApplicationDelegate> {
            char go = 0;
            if (::write(started[1], "s", 1) != 1 || ::read(signalled[0], &go, 1) != 1)
                std::_Exit(4);
            // The start goes on only once the signal thread has taken the
            // signal, as when it comes early in a slow start.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (terminationPending() && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            return std::make_shared<ui::ApplicationDelegate>();
        };
        std::vector<const char*> arguments{"zequa", "--home", home.path().c_str(), "--network", "none"};
        std::_Exit(host::runApplication(arguments, slowStart) == 0 ? 0 : 3);
    }
    ::close(started[1]);
    ::close(signalled[0]);
    char mark = 0;
    ASSERT_EQ(::read(started[0], &mark, 1), 1) << "the child did not reach its start";
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_EQ(::write(signalled[1], "g", 1), 1);
    ::close(started[0]);
    ::close(signalled[1]);

    auto status = zqtest::waitForChildExit(pid, std::chrono::seconds(30));
    ASSERT_TRUE(status) << "the client went on running after SIGTERM";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
}

// Work an application leaves on a queue when it is stopped; `terminating`
// is released when the application terminates.
using BackgroundWork = void (*)(std::latch& terminating);

// Hands its work to a queue at launch and asks for its own stop; with
// `waitsOnGoing`, going waits on that queue, as the application's objects
// cancel their work when they go.
class WorkingDelegate : public ui::ApplicationDelegate {
public:
    WorkingDelegate(BackgroundWork work, bool waitsOnGoing) : work_(work), waitsOnGoing_(waitsOnGoing) {}
    ~WorkingDelegate() override {
        if (waitsOnGoing_)
            queue_->sync([] {});
    }

    bool applicationDidFinishLaunching(ui::Application&, const std::shared_ptr<base::Dictionary>&) override {
        // The main thread's queue bookkeeping is in use from here on.
        queue_->sync([] {});
        queue_->async([work = work_, terminating = terminating_] { work(*terminating); });
        return ::kill(::getpid(), SIGTERM) == 0;
    }
    void applicationWillTerminate(ui::Application&) override { terminating_->count_down(); }

private:
    BackgroundWork work_;
    bool waitsOnGoing_;
    std::shared_ptr<std::latch> terminating_ = std::make_shared<std::latch>(1);
    std::shared_ptr<base::DispatchQueue> queue_ = base::DispatchQueue::createSerial("working");
};

// In the run's process: a whole run, ended as after main(), through exit().
[[noreturn]] void runAndExit(const char* home, BackgroundWork work, bool waitsOnGoing) {
    // Real time bounds a hang only: the run is killed after it.
    ::alarm(60);
    std::vector<const char*> arguments{"zequa", "--home", home, "--network", "none", "--headless"};
    std::exit(host::runApplication(
        arguments, [work, waitsOnGoing] { return std::make_shared<WorkingDelegate>(work, waitsOnGoing); }));
}

// Whatever its background work does when the stop comes, the run ends by
// itself with status 0: work that waits for the main loop is refused, work
// that never ends is left after its bound, and a stop that cannot end
// itself is ended after the finish step's bound, each said. The application
// goes before exit(), whose handlers run here. Each run is a process of its
// own, started afresh, so nothing of the test's threads is in it.
TEST(HostSignalsDeathTest, AStopEndsTheRunWhateverItsBackgroundWorkDoes) {
    struct Case {
        const char* name;
        BackgroundWork work;
        bool waitsOnGoing;
        const char* said;
    };
    const Case kCases[] = {
        {"work that waits for the main loop",
         [](std::latch& terminating) {
             terminating.wait();
             (void)base::RunLoop::main().dispatchSync([] {});
         },
         true, ""},
        {"work that never ends", [](std::latch&) { std::latch(1).wait(); }, false,
         "background work did not end in time"},
        {"work that never ends, waited on by what goes", [](std::latch&) { std::latch(1).wait(); }, true,
         "the stop did not end in time"},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        zqtest::TempFolder home;
        EXPECT_EXIT(runAndExit(home.path().c_str(), c.work, c.waitsOnGoing), ::testing::ExitedWithCode(0), c.said);
    }
}

} // namespace
