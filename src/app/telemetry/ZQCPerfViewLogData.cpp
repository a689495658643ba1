/*
 * Passes a page record on to the view logger, together with its sub-type word, while the sampling
 * switch is on. The switch is asked again at each call, so one load can log its times and yet not
 * its cache write if the sampling period runs out in between.
 */
#include "app/telemetry/ZQCPerfViewLogData.h"

#include "app/telemetry/ZQCPerformanceHelper.h"
#include "app/telemetry/ZQCPerformanceViewLogger.h"

void ZQCPerfViewLogData::logCostTime() const {
    if (ZQCPerformanceHelper::sharedInstance()->shouldRecordLog())
        ZQCPerformanceViewLogger::viewCostTimeLogger(*this, getSubTypeString());
}

void ZQCPerfViewLogData::logReadCacheTimeLog() const {
    if (ZQCPerformanceHelper::sharedInstance()->shouldRecordLog())
        ZQCPerformanceViewLogger::viewReadCacheLogger(*this, getSubTypeString());
}

void ZQCPerfViewLogData::logWriteCacheTimeLog() const {
    if (ZQCPerformanceHelper::sharedInstance()->shouldRecordLog())
        ZQCPerformanceViewLogger::viewWriteCacheLogger(*this, getSubTypeString());
}
