/*
 * Gives record builders a fresh item and the name of the network, and passes finished items to the
 * statistics log unchanged. The sampling switch is not asked here, so that check is left to the
 * callers.
 */
#include "app/telemetry/ZQCPerformanceLogger.h"

#include "app/network/ZQCReachabilityService.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

std::shared_ptr<base::Dictionary> ZQCPerformanceLogger::getLogItem() {
    return base::Dictionary::create();
}

std::string ZQCPerformanceLogger::getNetType() {
    return ZQCReachabilityService::sharedInstance()->detailNetTypeName();
}

void ZQCPerformanceLogger::logItem(const std::shared_ptr<base::Dictionary>& item, int64_t subType,
                                   const std::string& subTypeString) {
    ZQCNewStatisticLogService::sharedInstance()->logPerformance(item, subType, subTypeString);
}
