#pragma once

#include "app/telemetry/ZQCPerformanceLogger.h"

#include <optional>
#include <string>

class ZQCPerfFluencyLogData;
class ZQCPerfViewLogData;

// The page records as performance records: a load's times, its cache write
// and the scroll fluency. Nothing is logged without the record's sub-type
// word.
class ZQCPerformanceViewLogger : public ZQCPerformanceLogger {
public:
    static void viewCostTimeLogger(const ZQCPerfViewLogData& record, const std::optional<std::string>& type);
    // Only when the write took any time.
    static void viewReadCacheLogger(const ZQCPerfViewLogData& record, const std::optional<std::string>& type);
    static void viewWriteCacheLogger(const ZQCPerfViewLogData& record, const std::optional<std::string>& type);
    static void viewScrollFluencyLog(const ZQCPerfFluencyLogData& record);
};
