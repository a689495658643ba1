/*
 * Draws a page's log id at construction and builds its fluency data on first use.
 */
#include "app/telemetry/ZQCViewPerformRecordItem.h"

#include "app/telemetry/ZQCUniqueId.h"

ZQCViewPerformRecordItem::ZQCViewPerformRecordItem() : mId(ZQCUniqueId::sharedInstance()->getId()) {
}

ZQCPerfFluencyLogData& ZQCViewPerformRecordItem::fluencyLogData() {
    // subType is copied only here, so set it before the first call.
    if (!fluencyLogData_) {
        fluencyLogData_ = std::make_unique<ZQCPerfFluencyLogData>();
        fluencyLogData_->subType = subType;
        fluencyLogData_->logID = mId;
    }
    return *fluencyLogData_;
}
