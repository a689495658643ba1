#include "platform/host/Host.h"
#include "platform/ui/application/ApplicationDelegate.h"
#include "support/ChildExit.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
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
    const pid_t pid = ::fork();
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

} // namespace
