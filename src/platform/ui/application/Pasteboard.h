#pragma once

#include "platform/base/Singleton.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace ui {

// The process's clipboard for text. Safe from any thread; the change count
// grows with every write so a reader can tell a new copy from an old one.
class Pasteboard : private base::Singleton<Pasteboard> {
public:
    static Pasteboard& general() { return *sharedInstance(); }

    std::optional<std::string> string() const;
    void setString(std::string text);
    void clear();
    uint64_t changeCount() const;

    using base::Singleton<Pasteboard>::resetForTesting;

private:
    friend class base::Singleton<Pasteboard>;
    Pasteboard() = default;

    mutable std::mutex mutex_;
    std::optional<std::string> string_;
    uint64_t changeCount_ = 0;
};

} // namespace ui
