#pragma once

// The sign-in reminders: local notifications whose user info "type" is
// "zqcLocalReminder". The platform's schedule is their only store.
class ZQCLocalReminder {
public:
    static constexpr const char* kReminderType = "zqcLocalReminder";

    static ZQCLocalReminder& sharedInstance();

    // Cancels every scheduled local notification of the application except
    // the reminders, which are scheduled again, in the order found, with
    // their times and repeats.
    void cancelAllLocoalNotificationWithOutReminder();

private:
    ZQCLocalReminder() = default;
};
