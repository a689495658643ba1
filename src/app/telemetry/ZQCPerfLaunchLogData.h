#pragma once

#include "mxp/core/MXPSingleton.h"

// The launch's stages in absolute time (seconds since 2001), stamped as the
// start-up passes them, so the launch cost can be logged; 0 for a stage not
// reached. Main thread only.
class ZQCPerfLaunchLogData : public MXPSingleton<ZQCPerfLaunchLogData> {
public:
    double zqcAppStartTime = 0;
    double logoResumeTime = 0;
    double tabCreateBeginTime = 0;
    double adCreateBeginTime = 0;
    double adCreateEndTime = 0;
    double adShowBeginTime = 0;
    double adShowEndTime = 0;

    // The current absolute time into `stage`.
    static void stamp(double ZQCPerfLaunchLogData::*stage);

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCPerfLaunchLogData>;
    ZQCPerfLaunchLogData() = default;
};
