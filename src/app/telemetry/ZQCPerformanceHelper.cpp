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
        cache->removeObjcetForKey(kSmallFlowStartKey);
        return;
    }
    double now = base::Clock::current().unixTime();
    base::Value started = cache->objectForKey(kSmallFlowStartKey);
    if (started.isNumber() && now - started.doubleValue() < static_cast<double>(smallFolowTime_))
        return;
    cache->setObj(base::Value(now), kSmallFlowStartKey);
}

void ZQCPerformanceHelper::resetForTesting() {
    smallFolowTime_ = 0;
    isSmallFlow_ = false;
}
