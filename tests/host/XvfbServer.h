#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace zqtest {

// A display server of the test's own, without a screen, stopped with the
// object. The server picks a free display number itself (other runs on
// the machine may hold some) and reports it on a pipe once it accepts
// connections, so nothing waits on a guess.
class XvfbServer {
public:
    // The server's binary, when installed.
    static std::optional<std::string> binary();
    // Starts `binary` with one screen of `width` × `height` pixels of
    // `depth` bits; waits at most `seconds` of real time for it to be ready.
    // Nothing, with the reason in `failure`, when it did not come up.
    static std::optional<XvfbServer> start(const std::string& binary, int width, int height, double seconds,
                                           std::string& failure, int depth = 24);

    XvfbServer(XvfbServer&& other) noexcept;
    XvfbServer& operator=(XvfbServer&&) = delete;
    ~XvfbServer();

    // ":N", for DISPLAY.
    const std::string& name() const { return name_; }

private:
    XvfbServer(pid_t pid, std::string name) : pid_(pid), name_(std::move(name)) {}

    pid_t pid_;
    std::string name_;
};

} // namespace zqtest
