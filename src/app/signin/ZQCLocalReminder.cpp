/*
 * Clears the application's scheduled local notifications but keeps the sign-in reminders, by
 * copying those out, cancelling everything and scheduling the copies again.
 */
#include "app/signin/ZQCLocalReminder.h"

#include "platform/ui/application/LocalNotifications.h"

#include <vector>

ZQCLocalReminder& ZQCLocalReminder::sharedInstance() {
    static ZQCLocalReminder reminder;
    return reminder;
}

void ZQCLocalReminder::cancelAllLocoalNotificationWithOutReminder() {
    auto& notifications = ui::LocalNotifications::shared();
    std::vector<ui::LocalNotification> reminders;
    for (const auto& notification : notifications.scheduled()) {
        const base::Value type = notification.userInfo ? notification.userInfo->get("type") : base::Value();
        if (type.string() && *type.string() == kReminderType)
            reminders.push_back(notification);
    }
    // The reminders must be copied before this call, since afterwards the schedule no longer holds
    // anything to restore them from.
    notifications.cancelAll();
    for (auto& reminder : reminders)
        notifications.schedule(std::move(reminder));
}
