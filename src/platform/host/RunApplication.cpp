#include "platform/host/Host.h"

#include <malloc.h>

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
    // Pictures of the screen are megabytes each and live for one frame. By
    // default glibc raises its mmap threshold to the largest block freed, so
    // after the first frame they come from the heap, and what they leave at
    // its top stays resident up to twice that size. A fixed threshold keeps
    // them mapped and returned to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    return Host(std::move(options).value(), std::move(makeDelegate)).run();
}

} // namespace host
