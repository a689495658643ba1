/*
 * Forks a child that runs a function and sends its output to the parent through a pipe. The
 * constructor sets up both ends, the reading calls drain the pipe, and wait collects the child's
 * status. The process id and the descriptor are released separately, so output still in the pipe
 * can be read after a kill.
 */
#include "durability/ChildProcess.h"

#include "platform/base/FileIo.h"

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <span>
#include <sys/wait.h>
#include <unistd.h>

namespace zqtest::durability {

ChildProcess::ChildProcess(const std::function<void(int fd)>& body) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        body(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    // With the parent's copy of the writing end closed, reads here reach end of file once the
    // child's copy is gone.
    fd_ = fds[0];
    if (pid_ < 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        // The kill comes first, as waiting alone would block until the body finished by itself.
        kill();
        wait();
    }
    if (fd_ >= 0)
        ::close(fd_);
}

bool ChildProcess::read(void* buffer, size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        // A pipe may hand over fewer bytes than asked for, so the loop continues until size is
        // used up.
        ssize_t got = ::read(fd_, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

std::string ChildProcess::readToEnd() {
    std::string all;
    char buffer[4096];
    for (;;) {
        ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return all;
        all.append(buffer, static_cast<size_t>(got));
    }
}

void ChildProcess::kill() {
    if (pid_ > 0)
        ::kill(pid_, SIGKILL);
}

int ChildProcess::wait() {
    int status = 0;
    while (pid_ > 0 && ::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Once reaped, the id may be reused by the system; clearing it keeps a later kill from hitting
    // another process.
    pid_ = -1;
    return status;
}

std::string ChildProcess::describe(int status) {
    if (WIFEXITED(status))
        return "exited with " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return "ended with wait status " + std::to_string(status);
}

void sendToTest(int fd, const void* bytes, size_t size) {
    // A test that stopped listening is no reason for the child to stop.
    (void)base::FileIo::writeAll(fd, std::span(static_cast<const uint8_t*>(bytes), size));
}

} // namespace zqtest::durability
