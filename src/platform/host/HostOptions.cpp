#include "platform/host/HostOptions.h"

#include <string_view>

namespace host {

namespace {

base::Error invalid(std::string message) {
    return base::Error::make(base::Error::kInvalidArgument, std::move(message));
}

} // namespace

base::Result<HostOptions> HostOptions::parse(std::span<const char* const> arguments) {
    HostOptions options;
    for (size_t i = 1; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        // The value of an option that takes one; nothing when it is missing,
        // empty or the next option: `--home --headless` must not make a
        // folder named "--headless".
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            std::string_view next = arguments[i + 1];
            if (next.empty() || next.starts_with('-'))
                return std::nullopt;
            ++i;
            return std::string(next);
        };
        if (argument == "--help" || argument == "-h") {
            options.showHelp = true;
        } else if (argument == "--headless") {
            options.display = DisplayMode::Headless;
        } else if (argument == "--window") {
            options.display = DisplayMode::Window;
        } else if (argument == "--home" || argument == "--settings" || argument == "--snapshots") {
            auto folder = value();
            if (!folder)
                return invalid(std::string(argument) + " needs a value: a path");
            (argument == "--home"       ? options.home
             : argument == "--settings" ? options.settings
                                        : options.snapshots) = *folder;
        } else if (argument == "--open-url") {
            options.openUrl = value();
            if (!options.openUrl)
                return invalid("--open-url needs a value: a URL");
        } else if (argument == "--push") {
            options.push = value();
            if (!options.push)
                return invalid("--push needs a value: a JSON object");
        } else if (argument == "--network") {
            auto status = value();
            if (!status)
                return invalid("--network needs a value: wifi, mobile or none");
            if (status == "wifi")
                options.network = SimulatedNetwork::Wifi;
            else if (status == "mobile")
                options.network = SimulatedNetwork::Mobile;
            else if (status == "none")
                options.network = SimulatedNetwork::None;
            else
                return invalid("--network takes wifi, mobile or none");
        } else {
            return invalid("unknown option: " + std::string(argument));
        }
    }
    return options;
}

const char* HostOptions::usage() {
    return "usage: zequa [options]\n"
           "  --home FOLDER         the app home (Documents, Library, tmp); default $XDG_DATA_HOME/zequa,\n"
           "                        else ~/.local/share/zequa; a new folder starts clean\n"
           "  --settings FILE       JSON settings: server addresses and keys\n"
           "  --window              show the screen in a window on the X display (DISPLAY)\n"
           "  --headless            run without a window\n"
           "                        (with neither: a window when there is a display, else headless)\n"
           "  --snapshots FOLDER    save window-NNNN.png there after each screen change\n"
           "  --open-url URL        hand a URL to the application after launch\n"
           "  --push JSON           hand a push payload to the application after launch, e.g.\n"
           "                        '{\"ext\": {\"url\": \"frs:NAME\", \"id\": \"1\"}}' opens a forum\n"
           "  --network STATUS      wifi, mobile or none (abstracts and thumbnails show on wifi)\n"
           "A value never starts with '-' (that is the next option): write a path -x as ./-x.\n";
}

} // namespace host
