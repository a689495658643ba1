/*
 * Keeps the summed costs of message pulls in one shared object, to which records add and from
 * which readers take a const reference.
 */
#pragma once

#include "app/telemetry/ZQCPerformIMPullMsgCostLogData.h"

#include "mxp/core/MXPSingleton.h"

#include <cstdint>

// Running totals of the IM message pulls' costs. Main thread only.
class ZQCPerformIMLogger : public MXPSingleton<ZQCPerformIMLogger> {
public:
    struct PullCosts {
        // Pulls added so far, the divisor for a mean of the sums below.
        int32_t num = 0;
        int64_t downSize = 0;
        // Wider than the 32-bit count in a single record, so the sum has room to grow.
        int64_t messageNum = 0;
        // Seconds, summed.
        double compressTime = 0;
        double reqCost = 0;
        double dbTime = 0;
        bool operator==(const PullCosts&) const = default;
    };

    void logPullMsgReqCosts(const ZQCPerformIMPullMsgCostLogData& record);
    // Refers to the live totals, which change with later pulls; copy it to keep a snapshot.
    const PullCosts& pullCosts() const { return pullCosts_; }
    void resetForTesting() { pullCosts_ = {}; }

private:
    friend class MXPSingleton<ZQCPerformIMLogger>;
    ZQCPerformIMLogger() = default;

    PullCosts pullCosts_;
};
