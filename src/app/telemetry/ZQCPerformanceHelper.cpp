/*
 * Decides whether this device takes performance records now, from a switch held in memory and a
 * start time held in the framework cache. setIsSmallFlow changes both, and shouldRecordLog
 * compares the age of the start with the sampling time.
 */
#include "app/telemetry/ZQCPerformanceHelper.h"

#include "mxp/core/storage/MXPCache.h"
#include "platform/base/Clock.h"

void ZQCPerformanceHelper::setSmallFolowTime(int64_t seconds) {
    if (seconds > 0)
        smallFolowTime_ = seconds;
}

void ZQCPerformanceHelper::setIsSmallFlow(bool isSmallFlow) {
    isSmallFlow_ = isSmallFlow;
    auto cache = MXPCache::sharedCache();
    if (!isSmallFlow) {
        endedInThisRun_ = true;
        cache->removeObjcetForKey(kSmallFlowStartKey);
        return;
    }
    double now = base::Clock::current().unixTime();
    // The cache forgets on disk later than in memory, so a period ended in
    // this run must not be found there again.
    base::Value started = endedInThisRun_ ? base::Value() : cache->objectForKey(kSmallFlowStartKey);
    endedInThisRun_ = false;
    // Being told true again inside the window keeps the old start: with 86400 seconds, a start one
    // hour old stays and one two days old is replaced.
    if (started.isNumber() && now - started.doubleValue() < static_cast<double>(smallFolowTime_))
        return;
    cache->setObj(base::Value(now), kSmallFlowStartKey);
}

bool ZQCPerformanceHelper::shouldRecordLog() const {
    // The switch is not stored, so after a restart nothing is recorded until setIsSmallFlow(true)
    // is called, even if a start is still in the cache.
    if (!isSmallFlow_)
        return false;
    base::Value started = MXPCache::sharedCache()->objectForKey(kSmallFlowStartKey);
    // Without a stored start there is no age to check, and the switch alone decides.
    return !started.isNumber() ||
           base::Clock::current().unixTime() - started.doubleValue() <= static_cast<double>(smallFolowTime_);
}

void ZQCPerformanceHelper::resetForTesting() {
    smallFolowTime_ = kDefaultSmallFlowTime;
    isSmallFlow_ = false;
    endedInThisRun_ = false;
}
