#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace base {
class ObserverToken;
class Timer;
} // namespace base

namespace host {

// Calls an action after the screen may have changed: whenever a window's
// layout pass runs, when asked, once after a run of animations has ended (a
// drag that is let go settles by animation, moving views without any layout
// pass), and once after views stopped saying their content changed (a
// picture that arrived is shown without a layout pass; a spinner that keeps
// turning is seen when it stops). Requests made during one run-loop turn
// give one call, at the start of the next turn.
class ScreenChangeTrigger {
public:
    explicit ScreenChangeTrigger(std::function<void()> action);
    ~ScreenChangeTrigger();
    ScreenChangeTrigger(const ScreenChangeTrigger&) = delete;
    ScreenChangeTrigger& operator=(const ScreenChangeTrigger&) = delete;

    void request();

    // How often the animation clock is looked at.
    static constexpr double kSettleCheckInterval = 0.1;

private:
    struct State {
        std::function<void()> action;
        bool pending = false;
        bool changing = false;
        uint64_t displayGeneration = 0;
    };

    void checkForSettledChanges();

    // Shared with the posted call, which finds nothing once the trigger is
    // gone.
    std::shared_ptr<State> state_;
    std::shared_ptr<base::ObserverToken> layoutObserver_;
    std::shared_ptr<base::Timer> settleCheck_;
};

} // namespace host
