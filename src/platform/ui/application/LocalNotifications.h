#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// A notification the application asks the system to show at a time.
struct LocalNotification {
    // Absolute time (seconds since 2001).
    double fireDate = 0;
    // 0 for once; else the calendar unit it repeats by (the platform's
    // numbers: 16 a day, 8192 a week).
    int64_t repeatInterval = 0;
    std::string alertBody;
    std::shared_ptr<base::Dictionary> userInfo;
};

// The application's scheduled local notifications, in the order they were
// scheduled. The host's notifier shows one when it is due and hands it back
// through Application::deliverLocalNotification. Main thread only.
class LocalNotifications {
public:
    static LocalNotifications& shared();

    void schedule(LocalNotification notification);
    const std::vector<LocalNotification>& scheduled() const { return scheduled_; }
    void cancelAll() { scheduled_.clear(); }

    void resetForTesting() { scheduled_.clear(); }

private:
    LocalNotifications() = default;

    std::vector<LocalNotification> scheduled_;
};

} // namespace ui
