/*
 * Drives the main run loop by hand, one turn at a time, between looks at a condition and a
 * real-time deadline.
 */
#include "support/MainLoopWait.h"

#include "platform/base/RunLoop.h"

#include <thread>

namespace zqtest {

bool runUntil(const std::function<bool()>& done, bool holdTime, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The condition is tested before the deadline, so one that already holds succeeds without a
    // turn.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (!holdTime)
            base::RunLoop::main().runOnce(0.05);
        else if (!base::RunLoop::main().runOnce(0))
            std::this_thread::yield();
    }
    return true;
}

} // namespace zqtest
