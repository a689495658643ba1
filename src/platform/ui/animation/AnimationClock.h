#pragma once

#include <memory>
#include <vector>

namespace base {
class Timer;
}

namespace ui {

// The one timer behind every animation and display link: a timer on the main
// run loop, in the common modes so that animations go on while a list is
// dragged. It is armed for the earliest moment any client needs (an
// animation starting or ending, a display-link frame) and is gone while no
// client needs anything, so an idle program has no animation timer.
//
// Time is base::Clock's uptime, so tests drive everything on virtual time.
// Main thread only.
class AnimationClock {
public:
    class Client {
    public:
        virtual ~Client() = default;
        // The uptime of the next thing to do, or infinity.
        virtual double nextDeadline() const = 0;
        // Does what is due by `now`.
        virtual void advance(double now) = 0;
        // Whether the client's work changes what the screen shows by itself,
        // as an animation's presentation does; a display link only calls its
        // target, whose changes show as any other.
        virtual bool movesViews() const { return true; }
    };

    static AnimationClock& shared();
    // The clock's present time: base::Clock::current().uptime().
    static double now();

    // Clients are held weakly; adding one twice does nothing. Call update()
    // after a client's deadline has changed.
    void add(const std::weak_ptr<Client>& client);
    void update();

    // Whether the timer is armed.
    bool isRunning() const;
    // Whether a client that moves views has work to do: a display link that
    // runs on alone does not count.
    bool isAnimating() const;

    AnimationClock(const AnimationClock&) = delete;
    AnimationClock& operator=(const AnimationClock&) = delete;

private:
    AnimationClock() = default;

    void fire();
    double nextDeadline();

    std::vector<std::weak_ptr<Client>> clients_;
    std::shared_ptr<base::Timer> timer_;
    bool firing_ = false;
};

} // namespace ui
