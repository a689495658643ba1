/*
 * Guards the text and its change count with one mutex, so each write updates both together.
 */
#include "platform/ui/application/Pasteboard.h"

namespace ui {

std::optional<std::string> Pasteboard::string() const {
    std::lock_guard lock(mutex_);
    return string_;
}

void Pasteboard::setString(std::string text) {
    std::lock_guard lock(mutex_);
    string_ = std::move(text);
    ++changeCount_;
}

// Counts as a change even when already empty.
void Pasteboard::clear() {
    std::lock_guard lock(mutex_);
    string_.reset();
    ++changeCount_;
}

uint64_t Pasteboard::changeCount() const {
    std::lock_guard lock(mutex_);
    return changeCount_;
}

} // namespace ui
