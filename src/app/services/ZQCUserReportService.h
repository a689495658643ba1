#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/SharedRoot.h"

#include <memory>

namespace base {
class Notification;
class Timer;
} // namespace base

class ZQCLocationUploadModel;

// While a user is logged in, tells the forum API about once an hour where
// the device is ("/c/c/user/report"): an hourly timer asks the locator for
// the position, and any position another screen had the locator find is
// reported too, once per period. Account changes restart it. Main thread
// only.
class ZQCUserReportService final : public MXPSingleton<ZQCUserReportService>, public base::SharedRoot {
public:
    static constexpr double kReportInterval = 3600;
    static constexpr const char* kPath = "c/c/user/report";
    // The first attempt of a process is skipped when the previous process
    // made its own less than this long ago.
    static constexpr double kMinRelaunchGap = 600;
    static constexpr const char* kStartTimeNameSpace = "appStartTime";
    static constexpr const char* kStartTimeKey = "lastStartTime";

    // Nothing while nobody is logged in or the timer runs; else a repeating
    // timer that fires at once.
    void startReportTimer();
    void stopReportTimer();
    bool isTimerRunning() const;

    // Idle, as at creation.
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCUserReportService>;
    ZQCUserReportService();

    void observe();
    void onAccountInfoUpdate();
    void handleStartLocator();
    void locatorEventHandler(const base::Notification& notification);
    void handleLocatingSuccess(double latitude, double longitude);
    void listenToLocator(bool listen);

    std::shared_ptr<base::Timer> updateTimer_;
    std::shared_ptr<ZQCLocationUploadModel> locModel_;
    bool isStartApp_ = true;
    bool observing_ = false;
    bool listeningToLocator_ = false;
};
