// Start-up: from the program's start-up root to the first laid-out screen,
// headless, with the settings sync going to the in-process peer.
#include "app/settings/ZQCServerConfig.h"
#include "app/shell/ZQCStartup.h"
#include "app/shell/ZQClientAppDelegate.h"

#include "platform/base/AppHome.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "peer/Server.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

peer::Server& startupPeer() {
    static peer::Server server;
    static const bool started = server.start().ok();
    if (!started)
        std::abort();
    return server;
}

void prepareHome() {
    static const bool prepared = [] {
        const auto root =
            std::filesystem::temp_directory_path() / ("zequa-startup-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        auto home = base::AppHome::open(root);
        if (!home.ok())
            std::abort();
        base::AppHome::setCurrent(home.value());
        base::UserDefaults::openStandard((root / "Library" / "Preferences").string());
        return true;
    }();
    (void)prepared;
}

// The whole launch a user waits for: registrations, the delegate's launch
// steps, the window's first layout. Later iterations find the process's
// services already made, as a second launch in the same process would.
void BM_StartupToFirstLaidOutScreen(benchmark::State& state) {
    base::RunLoop::setMainThread();
    prepareHome();
    const base::Value settings(base::Dictionary::create({
        {ZQCServerConfig::kForumServerKey, base::Value(startupPeer().baseUrl())},
        {ZQCServerConfig::kSignSuffixKey, base::Value("benchsuffix123")},
    }));
    for (auto _ : state) {
        ui::Application::shared().resetForTesting();
        ui::WindowList::resetForTesting();
        auto delegate = ZQCStartup::start(settings);
        ui::Application::shared().launch(delegate);
        auto app = std::dynamic_pointer_cast<ZQClientAppDelegate>(delegate);
        app->window()->layoutIfNeeded();
        benchmark::DoNotOptimize(app->getNavigationController());
        state.PauseTiming();
        base::RunLoop::main().runOnce(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstLaidOutScreen)->Unit(benchmark::kMicrosecond);

} // namespace
