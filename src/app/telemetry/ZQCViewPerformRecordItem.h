#pragma once

#include "app/telemetry/ZQCPerfFluencyLogData.h"

#include <cstdint>
#include <memory>

// The performance record of one page, made with the page: its log id, the
// stages of its first load, and its scroll fluency. Times in seconds; main
// thread only.
class ZQCViewPerformRecordItem {
public:
    // Takes the next log id.
    ZQCViewPerformRecordItem();

    int32_t mId = 0;
    // 100 the thread page, 101 the forum pages.
    int64_t subType = 0;
    // The absolute time the page was asked to open.
    double startTime = 0;
    double viewCreateTime = 0;
    double whiteTime = 0;
    double drawTime = 0;
    bool isPerfLogRecorded = false;
    bool isResourceLogRecorded = false;

    // Made on first use with the page's sub-type and log id.
    ZQCPerfFluencyLogData& fluencyLogData();

private:
    std::unique_ptr<ZQCPerfFluencyLogData> fluencyLogData_;
};
