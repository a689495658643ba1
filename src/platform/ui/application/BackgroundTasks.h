#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace ui {

// Work the application asks to finish after it entered the background. The
// system may run out of patience: expireAll() (the host's, or a test's) runs
// every open task's expiry handler, which must end its task. Main thread
// only.
class BackgroundTasks {
public:
    using Identifier = uint64_t;
    static constexpr Identifier kInvalid = 0;

    static BackgroundTasks& shared();
    // Whether the device runs work in the background at all.
    static bool isMultitaskingSupported() { return true; }

    Identifier begin(std::function<void()> expirationHandler);
    void end(Identifier task);
    size_t openCount() const { return tasks_.size(); }
    void expireAll();

    void resetForTesting() { tasks_.clear(); }

private:
    BackgroundTasks() = default;

    std::map<Identifier, std::function<void()>> tasks_;
    Identifier next_ = 1;
};

} // namespace ui
