#pragma once

#include <cstdint>

// One message pull's costs, for the IM performance logger.
class ZQCPerformIMPullMsgCostLogData {
public:
    int64_t cmd = 0;
    // Bytes of the answer packet.
    int64_t downSize = 0;
    // Seconds.
    double compressTime = 0;
    double reqCost = 0;
    double dbTime = 0;
    // Group blocks in the answer.
    int32_t messageNum = 0;

    // Hands the record to the IM performance logger while performance
    // logging is on, and does nothing otherwise.
    void logPullMsgReqCosts() const;
};
