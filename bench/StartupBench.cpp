// Start-up through the application's real delegate to the first laid-out
// screen, as the program starts: a fresh process per run (the application
// launches once per process), the host preparing the app home and the
// interface, the start-up root's registrations and delegate, then the main
// loop until the key window (when the start-up root opens one) has been laid
// out. Beside it the floor: a child that starts and ends at once.
#include "BenchFolder.h"
#include "app/shell/ZQCStartup.h"

#include "platform/base/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/host/HostOptions.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/view/Window.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// One app home for the run (warm starts after the first, which the
// benchmark's own warm-up takes), removed when the run ends.
const std::filesystem::path& benchHome() {
    static const zqbench::BenchFolder home("zequa-startup");
    return home.path();
}

[[noreturn]] void startAndExit() {
    host::HostOptions options;
    options.home = benchHome();
    host::Host host(options, [] {
        return ZQCStartup::start(
            base::Value(base::Dictionary::create({{"forumServer", "https://forum.example.com"}})));
    });
    if (!host.start())
        std::_Exit(2);
    // The window's layout pass runs on the next run-loop turn; one pass,
    // then whatever the key window still has marked.
    base::RunLoop::main().runOnce(0);
    if (auto window = ui::Application::shared().keyWindow())
        window->layoutIfNeeded();
    std::_Exit(0);
}

template <class Child> void runChild(benchmark::State& state, Child child) {
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0)
            child();
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child failed");
            return;
        }
    }
}

void BM_StartupToFirstScreen(benchmark::State& state) {
    benchHome();
    runChild(state, [] { startAndExit(); });
}
BENCHMARK(BM_StartupToFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: fork, a child that ends at once, wait.
void BM_ForkAndExitOnly(benchmark::State& state) {
    runChild(state, [] { std::_Exit(0); });
}
BENCHMARK(BM_ForkAndExitOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
