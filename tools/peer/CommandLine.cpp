#include "peer/CommandLine.h"

#include <charconv>
#include <string_view>

namespace peer {

namespace {

base::Error invalidOption(std::string message) {
    return base::Error::make(base::Error::kInvalidArgument, std::move(message));
}

} // namespace

base::Result<CommandLine> CommandLine::parse(std::span<const char* const> arguments) {
    CommandLine line;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        if (option == "--help" || option == "-h") {
            line.showHelp = true;
            continue;
        }
        if (option != "--port" && option != "--fixtures" && option != "--settings")
            return invalidOption("unknown option: " + std::string(option));
        if (i + 1 >= arguments.size() || std::string_view(arguments[i + 1]).empty())
            return invalidOption(std::string(option) + " needs a value");
        const std::string_view value = arguments[++i];
        if (option == "--port") {
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), line.port);
            if (error != std::errc() || end != value.data() + value.size())
                return invalidOption("--port takes a port number (0 to 65535)");
        } else if (option == "--fixtures") {
            line.fixtureFolder = std::string(value);
        } else {
            line.settingsFile = std::string(value);
        }
    }
    return line;
}

const char* CommandLine::usage() {
    return "usage: zequa-peer [--port N] [--fixtures FOLDER] [--settings FILE]\n"
           "The sandbox server: a loopback server (127.0.0.1 only) that speaks what the forum service\n"
           "speaks, over sample data. Once listening it prints one line:\n"
           "  zequa-peer listening on http://127.0.0.1:PORT\n"
           "and runs until SIGINT or SIGTERM.\n"
           "  --port N           the port to listen on; 0 (the default) picks a free one\n"
           "  --fixtures FOLDER  the sample replies served by path; default the bundled ones\n"
           "  --settings FILE    a JSON object whose \"signSuffix\" is the key the client signs\n"
           "                     its calls with, and whose passport keys (\"passportAppKey\",\n"
           "                     \"passportDeviceIdKey\", \"passportPackageSign\", \"passportVoiceKey\")\n"
           "                     are the passport's, whose \"passportSmsNumber\" is the number its text\n"
           "                     gateway (/sandbox/sms) takes registration texts for, and whose\n"
           "                     \"shareKey\" checks what other applications share into a forum (the\n"
           "                     client's settings file must give the same)\n"
           "  --help, -h         print this and exit\n";
}

} // namespace peer
