// The program's start-up as StartupBench execs it: linked as the program is
// (zq_app and zq_host, as src/app/CMakeLists.txt links zequa), run in a
// fresh process. With --at-main it ends on entering main, so its time is the
// loader's and static initialisation's; with --home FOLDER it starts the
// application through the start-up root's real delegate, headless and
// offline, lays out the key window's first screen and ends.
#include "app/shell/ZQCStartup.h"

#include "platform/base/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/host/HostOptions.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/view/Window.h"

#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--at-main")
        return 0;
    if (argc != 3 || std::string_view(argv[1]) != "--home")
        return 2;
    ZQCStartup::stampProcessStart();
    host::HostOptions options;
    options.home = argv[2];
    options.network = host::SimulatedNetwork::None;
    host::Host host(options, [] {
        return ZQCStartup::start(base::Value(base::Dictionary::create({{"forumServer", "https://forum.example.com"}})));
    });
    if (!host.start())
        return 3;
    // The window's layout pass runs on the next run-loop turn; one pass,
    // then whatever the key window still has marked.
    base::RunLoop::main().runOnce(0);
    if (auto window = ui::Application::shared().keyWindow())
        window->layoutIfNeeded();
    // Ends as the fork-based child did: the process's own teardown is not
    // start-up.
    std::_Exit(0);
}
