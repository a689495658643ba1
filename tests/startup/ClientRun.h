#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace zqtest {

// Everything a child writes to its output, read on a thread so the pipe never
// fills.
class OutputReader {
public:
    explicit OutputReader(int fd);
    ~OutputReader();
    OutputReader(const OutputReader&) = delete;
    OutputReader& operator=(const OutputReader&) = delete;

    // Once the child has ended.
    std::string text();

private:
    void read();

    int fd_;
    std::string text_;
    std::thread thread_;
};

// The whole client, the program as `zequa` is started, in a child process
// whose output (stdout and stderr) the test reads.
struct ClientRun {
    pid_t pid = -1;
    std::unique_ptr<OutputReader> output;
};

// Starts the client with `arguments` (after the program's name) and the
// test's environment with `environment`'s variables set. `inChild` runs in
// the child just before the program replaces it: only calls that are safe
// after fork() in a threaded process (setrlimit, signal).
ClientRun startClient(const std::vector<std::string>& arguments,
                      const std::vector<std::pair<std::string, std::string>>& environment,
                      const std::function<void()>& inChild = {});

// The leak checker's options for client runs, as the test programs take
// them (support/LeakCheckerHooks): fontconfig's patterns read as lost at
// exit. The suppressions file goes into `folder`.
std::string clientLeakCheckerOptions(const std::filesystem::path& folder);

// The marks of a fault in a client's output that it found: a "cannot fail"
// that failed, a sanitizer's report.
std::vector<std::string_view> faultMarksIn(std::string_view output);

} // namespace zqtest
