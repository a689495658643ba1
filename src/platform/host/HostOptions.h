#pragma once

#include "platform/base/Result.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace host {

// Automatic shows a window when a display is there and runs headless when
// there is none; Window asks for one (and runs headless without a display).
enum class DisplayMode { Automatic, Headless, Window };
enum class SimulatedNetwork { Wifi, Mobile, None };

// What the process was started with.
struct HostOptions {
    // The app home; empty means the default under the user's data folder.
    std::filesystem::path home;
    // A JSON file of server addresses and keys; empty for none.
    std::filesystem::path settings;
    DisplayMode display = DisplayMode::Automatic;
    // Where a picture of the screen goes after each change; empty for none.
    std::filesystem::path snapshots;
    // Handed to the application after launch.
    std::optional<std::string> openUrl;
    // A push payload (a JSON object) handed over after launch.
    std::optional<std::string> push;
    // Nothing leaves the network status as it starts.
    std::optional<SimulatedNetwork> network;
    bool showHelp = false;

    // Fails with kInvalidArgument on an unknown option, or an option whose
    // value is missing, empty or another option.
    static base::Result<HostOptions> parse(std::span<const char* const> arguments);
    static const char* usage();
};

} // namespace host
