#include "platform/host/Host.h"

#include "platform/base/HeapPolicy.h"

#include <cstdio>

namespace host {

int runApplication(std::span<const char* const> arguments, Host::DelegateFactory makeDelegate) {
    auto options = HostOptions::parse(arguments);
    if (!options) {
        std::fprintf(stderr, "zequa: %s\n%s", options.error().localizedDescription().c_str(), HostOptions::usage());
        return 2;
    }
    if (options.value().showHelp) {
        std::fputs(HostOptions::usage(), stdout);
        return 0;
    }
    base::applyProgramHeapPolicy();
    return Host(std::move(options).value(), std::move(makeDelegate)).run();
}

} // namespace host
