#include "host/XvfbServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace zqtest {

namespace {

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

} // namespace

std::optional<std::string> XvfbServer::binary() {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin";
    size_t begin = 0;
    while (begin <= folders.size()) {
        size_t end = folders.find(':', begin);
        if (end == std::string::npos)
            end = folders.size();
        auto candidate = std::filesystem::path(folders.substr(begin, end - begin)) / "Xvfb";
        if (end > begin && access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        begin = end + 1;
    }
    return std::nullopt;
}

std::optional<XvfbServer> XvfbServer::start(const std::string& binary, int width, int height, double seconds,
                                            std::string& failure, int depth) {
    // The write end stays open across exec: the server writes the number to it.
    int fds[2];
    if (pipe(fds) != 0) {
        failure = "no pipe";
        return std::nullopt;
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::string fd = std::to_string(fds[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    std::vector<std::string> arguments{binary, "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        failure = "cannot start " + binary;
        return std::nullopt;
    }

    // The number and a newline, or the pipe closing when the server gives up.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string number;
    bool ready = false;
    while (!ready) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd watched{fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0)
            break;
        char c = 0;
        if (read(fds[0], &c, 1) != 1)
            break;
        if (c == '\n')
            ready = !number.empty();
        else
            number += c;
    }
    close(fds[0]);
    if (!ready) {
        stop(pid);
        failure = binary + " did not report a display in time";
        return std::nullopt;
    }
    return XvfbServer(pid, ":" + number);
}

XvfbServer::XvfbServer(XvfbServer&& other) noexcept : pid_(other.pid_), name_(std::move(other.name_)) {
    other.pid_ = -1;
}

XvfbServer::~XvfbServer() {
    if (pid_ > 0)
        stop(pid_);
}

} // namespace zqtest
