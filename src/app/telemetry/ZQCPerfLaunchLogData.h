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
    double tabCreateEndTime = 0;

    // The current absolute time into `stage`.
    static void stamp(double ZQCPerfLaunchLogData::*stage);

    // The launch as one performance record ("startt"), at most once per
    // process: only while performance records are taken and a user is
    // logged in. A refused first attempt is not repeated.
    void logLaunchTime();
    bool hasLogged() const { return logged_; }
    // Whether this is the first launch of this version: the first-launch
    // marker is missing or names another version.
    static bool checkIsNewVersion();

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCPerfLaunchLogData>;
    ZQCPerfLaunchLogData() = default;

    bool logged_ = false;
    bool attempted_ = false;
};
