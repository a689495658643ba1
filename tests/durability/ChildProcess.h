#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>

namespace zqtest::durability {

// A forked child with a pipe from it to the test. The child runs `body` with
// the pipe's writing end and leaves with _exit: no destructors, no leak check,
// nothing of the test's state flushed twice. The test reads what it sends and
// decides when it ends.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<void(int fd)>& body);
    // Kills and reaps a child still running.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Reads exactly `size` bytes; false at the end of what the child sent.
    bool read(void* buffer, size_t size);
    // Everything the child sends until its end of the pipe closes.
    std::string readToEnd();
    void kill();
    // Reaps the child; its wait status.
    int wait();
    // "exited with 1", "killed by signal 11", ... for failure messages.
    static std::string describe(int status);

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

// Writes all of `size` bytes to a pipe, in the child.
void sendToTest(int fd, const void* bytes, size_t size);

} // namespace zqtest::durability
