// The process entry.
#include "platform/host/Host.h"
#include "platform/host/Settings.h"

#include "app/request/ZQCServerConfig.h"

#include <cstdio>

int main(int argc, char** argv) {
    auto options = host::HostOptions::parse({argv, static_cast<size_t>(argc)});
    if (!options) {
        std::fprintf(stderr, "zequa: %s\n%s", options.error().localizedDescription().c_str(),
                     host::HostOptions::usage());
        return 2;
    }
    if (options.value().showHelp) {
        std::fputs(host::HostOptions::usage(), stdout);
        return 0;
    }
    // The settings file is read by the time the application is made: hand the
    // service's addresses and keys to the application layer.
    auto makeDelegate = []() -> std::shared_ptr<ui::ApplicationDelegate> {
        ZQCServerConfig::setCurrent(host::Settings::current());
        return nullptr;
    };
    return host::Host(std::move(options).value(), makeDelegate).run();
}
