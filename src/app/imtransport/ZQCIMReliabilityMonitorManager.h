#pragma once

#include "mxp/core/MXPSingleton.h"

#include <cstdint>

// Counts the push notices of the long connection so the server can judge
// its delivery, under the record strategy of the settings sync. Main thread
// only.
class ZQCIMReliabilityMonitorManager : public MXPSingleton<ZQCIMReliabilityMonitorManager> {
public:
    // Re-reads the record strategy: on ("is_on" 1), the statistics start
    // again for the present network; off, they are cleared and end.
    void resetMonitorStatus();

    bool isMonitorOn() const { return monitorOn_; }
    // The network status the statistics run for; 0 while they do not run.
    int32_t statNetStatus() const { return statNetStatus_; }

    void resetForTesting() {
        monitorOn_ = false;
        statNetStatus_ = 0;
    }

private:
    friend class MXPSingleton<ZQCIMReliabilityMonitorManager>;
    ZQCIMReliabilityMonitorManager() = default;

    bool monitorOn_ = false;
    int32_t statNetStatus_ = 0;
};
