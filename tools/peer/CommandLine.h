#pragma once

#include "platform/base/Result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace peer {

// What zequa-peer was started with.
struct CommandLine {
    // 0 picks a free port.
    uint16_t port = 0;
    // Nothing serves the bundled sample replies.
    std::optional<std::string> fixtureFolder;
    // A JSON file naming the "signSuffix" the client signs with; empty for
    // none.
    std::string settingsFile;
    bool showHelp = false;

    // Fails with kInvalidArgument on an unknown option or one whose value is
    // missing or unusable.
    static base::Result<CommandLine> parse(std::span<const char* const> arguments);
    static const char* usage();
};

} // namespace peer
