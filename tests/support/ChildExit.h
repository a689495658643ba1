#pragma once

#include <chrono>
#include <optional>
#include <sys/types.h>

namespace zqtest {

// The wait status of the child `pid` once it ends within `limit` of real
// time (it is another process, so no virtual clock times it); nothing, and
// the child killed and reaped, when it does not.
std::optional<int> waitForChildExit(pid_t pid, std::chrono::seconds limit);

} // namespace zqtest
