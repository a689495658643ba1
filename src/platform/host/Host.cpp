#include "platform/host/Host.h"

#include "platform/base/AppHome.h"
#include "platform/base/Clock.h"
#include "platform/base/DelayedDispatch.h"
#include "platform/base/FileDescriptor.h"
#include "platform/base/Json.h"
#include "platform/base/Locale.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ThreadPool.h"
#include "platform/base/TimeZone.h"
#include "platform/base/Url.h"
#include "platform/base/UserDefaults.h"
#include "platform/host/DisplayWindow.h"
#include "platform/host/Settings.h"
#include "platform/host/SnapshotWriter.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationDelegate.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/web/WebLoaderHttp.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>

namespace host {

namespace {

// Set by the signal thread, for the life of the process.
std::atomic<bool> terminationRequested = false;

// How long background work still running at the end may take to finish.
constexpr std::chrono::milliseconds kBackgroundWorkBound{1000};
// How long the whole finish step may take.
constexpr std::chrono::milliseconds kFinishBound{5000};

// Ends the process when the finish step has not ended within its bound:
// what it waits for (an object going that waits on a queue whose work never
// ends) would otherwise keep the process for ever.
class FinishWatchdog {
public:
    explicit FinishWatchdog(std::chrono::milliseconds bound)
        : thread_([this, bound] {
              std::unique_lock lock(mutex_);
              if (ended_.wait_for(lock, bound, [this] { return done_; }))
                  return;
              std::fprintf(stderr, "zequa: warning: the stop did not end in time; the client ends at once\n");
              std::fflush(nullptr);
              std::_Exit(0);
          }) {}
    ~FinishWatchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }
    FinishWatchdog(const FinishWatchdog&) = delete;
    FinishWatchdog& operator=(const FinishWatchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

net::NetworkStatus statusFor(SimulatedNetwork network) {
    switch (network) {
    case SimulatedNetwork::Wifi:
        return net::NetworkStatus::ReachableViaWiFi;
    case SimulatedNetwork::Mobile:
        return net::NetworkStatus::ReachableViaWWAN;
    case SimulatedNetwork::None:
        break;
    }
    return net::NetworkStatus::NotReachable;
}

} // namespace

Host::Host(HostOptions options, DelegateFactory makeDelegate)
    : options_(std::move(options)), makeDelegate_(std::move(makeDelegate)) {
}

Host::~Host() = default;

base::Status Host::prepare() {
    // Before anything is opened: every file and folder the process makes,
    // databases and caches as much as the defaults, is the user's alone.
    ::umask(077);
    base::RunLoop::setMainThread();
    // Its worker loads the HTTP library while the rest starts.
    net::HttpClient::shared();
    base::TimeZone::setDefaultZone(base::TimeZone::defaultZone());
    base::Locale::setCurrent(base::Locale::current());

    auto root = options_.home;
    if (root.empty()) {
        auto found = base::AppHome::defaultRoot();
        if (!found)
            return base::Error::make(base::Error::kNotFound,
                                     found.error().localizedDescription() + "; give one with --home FOLDER");
        root = std::move(found).value();
    }
    BASE_TRY_ASSIGN(auto home, base::AppHome::open(root));
    // One client per home: two writers of one defaults journal or database
    // lose each other's writes.
    BASE_TRY_ASSIGN(homeLock_, home->lock());
    // A home that cannot be fully tidied still works.
    if (auto tidied = home->tidy(); !tidied)
        std::fprintf(stderr, "zequa: warning: %s\n", tidied.error().localizedDescription().c_str());
    base::AppHome::setCurrent(home);
    base::UserDefaults::openStandard((home->library() / "Preferences").string());
    if (!options_.settings.empty())
        BASE_TRY(Settings::load(options_.settings));
    for (const auto& warning : Settings::warnings(Settings::current()))
        std::fprintf(stderr, "zequa: warning: %s\n", warning.c_str());
    if (options_.network)
        net::Reachability::setSimulatedStatus(statusFor(*options_.network));
    return {};
}

void Host::openDisplayWindow() {
    auto window = DisplayWindow::open([this] { stop(); });
    if (window) {
        display_ = std::move(window).value();
        return;
    }
    // Unless pictures were asked for, nothing would show the client: say how
    // to see it, in one line.
    const char* howToSee = options_.snapshots.empty() ? " (to see the client, add --snapshots FOLDER for a picture "
                                                        "of each screen, or run it on a display: a virtual display "
                                                        "such as Xvfb works)"
                                                      : "";
    std::fprintf(stderr, "zequa: %s; running headless%s\n", window.error().localizedDescription().c_str(), howToSee);
}

base::Status Host::startInterface() {
    ui::Screen::setMainProfile(ui::DeviceProfile{});
    if (options_.display != DisplayMode::Headless)
        openDisplayWindow();
    ui::TextEngine::setCurrent(std::make_shared<ui::PangoTextEngine>());
    ui::WebLoader::setShared(std::make_shared<ui::HttpWebLoader>());
    if (!options_.snapshots.empty()) {
        snapshots_ = SnapshotWriter::create(options_.snapshots);
        if (!snapshots_)
            return base::Error::make(base::Error::kIo, "cannot write pictures to " + options_.snapshots.string());
    }
    auto delegate = makeDelegate_ ? makeDelegate_() : nullptr;
    if (!delegate)
        delegate = std::make_shared<ui::ApplicationDelegate>();
    if (!ui::Application::shared().launch(std::move(delegate)))
        return base::Error::make(base::Error::kInvalidArgument, "the application was launched already");
    if (snapshots_)
        snapshots_->requestSnapshot();
    return {};
}

base::Status Host::start() {
    // Launch input is checked before anything starts, so a typo does not
    // leave a half-started process behind.
    if (options_.openUrl && !base::Url::parse(*options_.openUrl))
        return base::Error::make(base::Error::kInvalidArgument, "--open-url is not a URL");
    if (options_.push && !base::Json::parse(*options_.push).isDictionary())
        return base::Error::make(base::Error::kInvalidArgument, "--push is not a JSON object");
    BASE_TRY(prepare());
    BASE_TRY(startInterface());
    base::RunLoop::main().post([this] { deliverLaunchInput(); });
    return {};
}

void Host::deliverLaunchInput() {
    auto& application = ui::Application::shared();
    if (options_.openUrl) {
        if (auto url = base::Url::parse(*options_.openUrl))
            application.deliverOpenURL(*url);
    }
    if (options_.push) {
        base::Value payload = base::Json::parse(*options_.push);
        if (payload.isDictionary())
            application.deliverRemoteNotification(payload.dictionary());
    }
}

void Host::runUntil(const std::function<bool()>& done) {
    stopped_ = false;
    while (!stopped_ && !terminationAsked() && !done())
        base::RunLoop::main().runOnce(1);
}

void Host::stop() {
    stopped_ = true;
    // Wakes a loop that waits for work.
    base::RunLoop::main().dispatch([] {});
}

bool Host::finish() {
    auto& loop = base::RunLoop::main();
    // Its last pass has run: work on other threads that waits for it is
    // refused from here on rather than waiting for ever.
    loop.end();
    auto& application = ui::Application::shared();
    application.terminate();
    // No thread waits on a reply that nothing would read.
    net::HttpClient::shared().shutDown();
    display_.reset();
    // The application's objects go here, while the queues their destructors
    // wait on still run and before exit() destroys this thread's
    // thread-locals.
    application.releaseDelegate();
    base::DelayedDispatch::shared().finish();
    const bool ended = base::ThreadPool::shared().finish(kBackgroundWorkBound);
    if (!ended)
        std::fprintf(stderr, "zequa: warning: background work did not end in time; the client stops without it\n");
    // Whatever the queues and the application left for the loop goes now,
    // on this thread.
    loop.discardPendingWork();
    // The defaults live on past the host and save nothing by themselves.
    if (!base::UserDefaults::standard().synchronize())
        std::fprintf(stderr, "zequa: warning: the settings could not be saved\n");
    return ended;
}

void Host::stopOnTerminationSignals() {
    // The signals are taken by a waiting thread rather than a handler, so
    // asking for the stop needs nothing that is unsafe inside a handler. The
    // thread lives as long as the process and the request stays asked, so a
    // signal that comes while the client is still starting ends it once the
    // start is done, and every later one is heard too.
    static std::once_flag started;
    std::call_once(started, [] {
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);
        std::thread([signals] {
            for (;;) {
                int received = 0;
                if (sigwait(&signals, &received) != 0)
                    continue;
                terminationRequested = true;
                // Wakes the main loop, which then sees the request.
                base::RunLoop::main().dispatch([] {});
            }
        }).detach();
    });
}

bool Host::terminationAsked() {
    return terminationRequested.load();
}

int Host::run() {
    // The signal thread wakes the main loop: it must be this thread's.
    base::RunLoop::setMainThread();
    stopOnTerminationSignals();
    if (auto started = start(); !started) {
        std::fprintf(stderr, "zequa: %s\n", started.error().localizedDescription().c_str());
        return 1;
    }
    std::printf("zequa: home %s, running (Ctrl-C ends)\n", base::AppHome::current()->root().c_str());
    std::fflush(stdout);
    runUntil([] { return false; });
    bool ended;
    {
        FinishWatchdog watchdog(kFinishBound);
        ended = finish();
    }
    if (!ended) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}

} // namespace host
