/*
 * Runs the client as a child process and gathers what it prints. startClient prepares the argument
 * and environment arrays, forks, points the child's stdout and stderr at one pipe, and gives the
 * read end to an OutputReader, which owns it from then on. The reader's thread drains the pipe
 * until the write ends are closed, so the caller ends and reaps the child by its pid first and
 * asks for the text afterwards.
 */
#include "startup/ClientRun.h"

#include "support/TestFiles.h"

#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

extern char** environ;

namespace zqtest {

// The thread starts inside the initializer list and uses fd_ and text_ at once, so thread_ must
// stay the last member declared.
OutputReader::OutputReader(int fd) : fd_(fd), thread_([this] { read(); }) {
}

// Joins before closing, since a descriptor closed under a running read could be reused by another
// thread's open.
OutputReader::~OutputReader() {
    if (thread_.joinable())
        thread_.join();
    ::close(fd_);
}

std::string OutputReader::text() {
    if (thread_.joinable())
        thread_.join();
    return text_;
}

void OutputReader::read() {
    char buffer[4096];
    for (;;) {
        ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0)
            return;
        text_.append(buffer, static_cast<size_t>(got));
    }
}

ClientRun startClient(const std::vector<std::string>& arguments,
                      const std::vector<std::pair<std::string, std::string>>& environment,
                      const std::function<void()>& inChild) {
    // Made before the fork: the child only swaps its descriptors and execs.
    std::vector<std::string> texts{"zequa"};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** each = environ; *each; ++each) {
        const std::string_view variable(*each);
        // The "=" must follow the name directly: setting HOME drops "HOME=/root" but keeps
        // "HOMEPAGE=x".
        bool replaced = false;
        for (const auto& [name, value] : environment)
            replaced = replaced || (variable.starts_with(name) && variable.substr(name.size()).starts_with("="));
        if (!replaced)
            variables.emplace_back(variable);
    }
    for (const auto& [name, value] : environment)
        variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    int output[2];
    // Close-on-exec keeps this write end out of clients forked on other threads, which would hold
    // back the end of file here. The dup2 copies lose the flag and survive execve.
    if (::pipe2(output, O_CLOEXEC) != 0)
        return {};
    ClientRun run;
    run.pid = ::fork();
    if (run.pid == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        if (inChild)
            inChild();
        ::execve(ZQ_CLIENT_PROGRAM, argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(output[1]);
    if (run.pid < 0) {
        ::close(output[0]);
        return run;
    }
    run.output = std::make_unique<OutputReader>(output[0]);
    return run;
}

std::string clientLeakCheckerOptions(const std::filesystem::path& folder) {
    const auto suppressions = folder / "leaks.supp";
    writeFile(suppressions, "leak:libfontconfig.so\n");
    return "suppressions=" + suppressions.string() + ":print_suppressions=0";
}

// The views point at the literals below, not into `output`, so they may outlive it.
std::vector<std::string_view> faultMarksIn(std::string_view output) {
    std::vector<std::string_view> found;
    for (std::string_view mark : {"unexpected failure", "AddressSanitizer", "runtime error", "LeakSanitizer"}) {
        if (output.find(mark) != std::string_view::npos)
            found.push_back(mark);
    }
    return found;
}

} // namespace zqtest
