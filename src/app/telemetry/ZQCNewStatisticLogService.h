#pragma once

#include "mxp/core/MXPSingleton.h"

#include <cstdint>
#include <string>
#include <vector>

// The statistics log: events waiting on the statistics log queue for the
// next upload. Main thread only.
class ZQCNewStatisticLogService : public MXPSingleton<ZQCNewStatisticLogService> {
public:
    struct Event {
        std::string key;
        int32_t statType = 0;
    };

    // Records an event; empty keys are dropped.
    void logStat(const std::string& key, int32_t statType);
    // The events not yet uploaded, oldest first.
    const std::vector<Event>& pendingEvents() const { return pending_; }

    void resetForTesting() { pending_.clear(); }

private:
    friend class MXPSingleton<ZQCNewStatisticLogService>;
    ZQCNewStatisticLogService() = default;

    std::vector<Event> pending_;
};
