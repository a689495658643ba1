#pragma once

#include "platform/base/AppHome.h"
#include "platform/host/HostOptions.h"

#include <atomic>
#include <functional>
#include <memory>
#include <span>

namespace ui {
class ApplicationDelegate;
}

namespace host {

class DisplayWindow;
class SnapshotWriter;

// The process around the application: the app home (held by this process
// alone while the host lives, private to the user), defaults, time zone and
// locale, settings, the simulated network, real fonts, the screen (in a
// window on the display unless asked to run headless, when one can be
// opened; else headless, saying how to see the client),
// the application object with the delegate of the layers above, and the
// main run loop, which runs until the process is asked to end (SIGINT or
// SIGTERM, or the window closed).
class Host {
public:
    // Makes the application's delegate; without one the application runs
    // with a delegate that does nothing.
    using DelegateFactory = std::function<std::shared_ptr<ui::ApplicationDelegate>()>;

    explicit Host(HostOptions options, DelegateFactory makeDelegate = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // start(), the main loop until a termination signal, finish(); the exit
    // status. A signal that comes during the start ends the run once the
    // start is done. When background work did not end in the finish step,
    // or the step itself did not end within its bound (5 s), the process
    // ends at once, without exit()'s handlers, which would destroy what that
    // work still uses.
    int run();

    // Prepares the process and launches the application; the URL and push
    // payload of the options follow on the next run-loop turn.
    base::Status start();
    // Runs the main loop until `done` holds (checked between passes), stop()
    // is called or a termination signal has come.
    void runUntil(const std::function<bool()>& done);
    // Safe from any thread.
    void stop();
    // Ends the process's work in order while the main thread and its
    // thread-locals still live: the main loop (synchronous calls to it fail
    // from here on), the application (terminated, then its delegate and
    // objects released), the HTTP requests, the delayed and background queue
    // work (1 s to end), what the loop still holds; then saves the defaults.
    // Returns whether every background worker ended.
    bool finish();

    // Null unless pictures were asked for.
    SnapshotWriter* snapshots() const { return snapshots_.get(); }
    // Null when running headless.
    DisplayWindow* displayWindow() const { return display_.get(); }

private:
    base::Status prepare();
    base::Status startInterface();
    void deliverLaunchInput();
    void stopOnTerminationSignals();
    static bool terminationAsked();
    void openDisplayWindow();

    HostOptions options_;
    DelegateFactory makeDelegate_;
    std::unique_ptr<base::AppHome::Lock> homeLock_;
    std::unique_ptr<SnapshotWriter> snapshots_;
    std::unique_ptr<DisplayWindow> display_;
    std::atomic<bool> stopped_ = false;
};

// The process entry of an application: parses the command line, answers
// --help and unusable options, then runs a Host whose application gets the
// delegate `makeDelegate` makes once the settings file is read. Returns the
// exit status.
int runApplication(std::span<const char* const> arguments, Host::DelegateFactory makeDelegate);

} // namespace host
