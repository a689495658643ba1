/*
 * Holds scheduled local notifications in one process-wide list that is never destroyed; scheduling
 * appends to it.
 */
#include "platform/ui/application/LocalNotifications.h"

namespace ui {

LocalNotifications& LocalNotifications::shared() {
    static auto* notifications = new LocalNotifications();
    return *notifications;
}

void LocalNotifications::schedule(LocalNotification notification) {
    scheduled_.push_back(std::move(notification));
}

} // namespace ui
