#include "app/imtransport/ZQCIMReliabilityMonitorManager.h"

#include "app/network/ZQCReachabilityService.h"
#include "app/settings/ZQCSyncSettings.h"

#include "mxp/core/MXPExtensionKeyPath.h"

void ZQCIMReliabilityMonitorManager::resetMonitorStatus() {
    // Not getInstance(): that would drop a dismiss callback a sync reply is
    // still about to run.
    const auto& settings = ZQCSyncSettings::getInstanceAndOnDismiss(nullptr);
    const auto strategy = settings->syncData ? settings->syncData->imNotifyRecordStrategy : nullptr;
    const auto isOn = MXPExtension::numberAtPath(strategy, "is_on");
    monitorOn_ = isOn && isOn->int32Value() == 1;
    statNetStatus_ = monitorOn_ ? ZQCReachabilityService::sharedInstance()->netStatus() : 0;
}
