#pragma once

#include "mxp/core/MXPSingleton.h"

#include <cstdint>

// The performance sampling switch of this device. A sampling period starts
// when the server turns sampling on and lasts at least the sampling time; its
// start survives restarts in the framework cache.
class ZQCPerformanceHelper : public MXPSingleton<ZQCPerformanceHelper> {
public:
    static constexpr const char* kSmallFlowStartKey = "zqc_perfor_smallow_time";

    // Seconds; values not above 0 are ignored.
    void setSmallFolowTime(int64_t seconds);
    int64_t smallFolowTime() const { return smallFolowTime_; }
    // True starts a new period unless the current one is younger than the
    // sampling time; false ends it.
    void setIsSmallFlow(bool isSmallFlow);
    bool isSmallFlow() const { return isSmallFlow_; }
    // Whether performance records are made now: the switch is on and its
    // period has not run out.
    bool shouldRecordLog() const;

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCPerformanceHelper>;
    ZQCPerformanceHelper() = default;

    // A day, until the settings sync hands in the server's window.
    static constexpr int64_t kDefaultSmallFlowTime = 86400;

    int64_t smallFolowTime_ = kDefaultSmallFlowTime;
    bool isSmallFlow_ = false;
    bool endedInThisRun_ = false;
};
