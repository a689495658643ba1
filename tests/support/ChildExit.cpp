/*
 * Polls the child with a wait that does not block, sleeping 10 ms between tries; past the limit,
 * SIGKILL comes first so that the blocking wait after it can end.
 */
#include "support/ChildExit.h"

#include <csignal>
#include <thread>

#include <sys/wait.h>

namespace zqtest {

std::optional<int> waitForChildExit(pid_t pid, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return std::nullopt;
}

} // namespace zqtest
