/*
 * Keeps the open background tasks, each an identifier mapped to its expiry handler.
 */
#include "platform/ui/application/BackgroundTasks.h"

#include <vector>

namespace ui {

BackgroundTasks& BackgroundTasks::shared() {
    // Never deleted, so it stays usable during static destruction.
    static auto* tasks = new BackgroundTasks();
    return *tasks;
}

BackgroundTasks::Identifier BackgroundTasks::begin(std::function<void()> expirationHandler) {
    const Identifier task = next_++;
    tasks_.emplace(task, std::move(expirationHandler));
    return task;
}

// An unknown or already ended identifier is ignored.
void BackgroundTasks::end(Identifier task) {
    tasks_.erase(task);
}

void BackgroundTasks::expireAll() {
    // A handler ends its own task, which changes the map.
    std::vector<std::function<void()>> handlers;
    for (const auto& [task, handler] : tasks_)
        handlers.push_back(handler);
    for (const auto& handler : handlers) {
        // A task begun without a handler stays open.
        if (handler)
            handler();
    }
}

} // namespace ui
