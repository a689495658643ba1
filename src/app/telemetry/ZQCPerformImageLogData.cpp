/*
 * Forwards a download or decode record to the shared picture logger while the sampling switch is
 * on. The method called decides which totals it counts in, since the record itself does not say
 * which of the two it is.
 */
#include "app/telemetry/ZQCPerformImageLogData.h"

#include "app/telemetry/ZQCPerformImageLogger.h"
#include "app/telemetry/ZQCPerformanceHelper.h"

void ZQCPerformImageLogData::logLoadImageFromRemote() const {
    if (ZQCPerformanceHelper::sharedInstance()->shouldRecordLog())
        ZQCPerformImageLogger::sharedInstance()->logLoadImageFromRemote(*this);
}

void ZQCPerformImageLogData::logDecodeImage() const {
    if (ZQCPerformanceHelper::sharedInstance()->shouldRecordLog())
        ZQCPerformImageLogger::sharedInstance()->logDecodeImage(*this);
}
