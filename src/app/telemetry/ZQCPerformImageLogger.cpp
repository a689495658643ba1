/*
 * Folds picture records into two separate totals, downloads and decodes, through one counting
 * function.
 */
#include "app/telemetry/ZQCPerformImageLogger.h"

#include "app/telemetry/ZQCPerformImageLogData.h"

namespace {

// A failure raises only num and failNum, so a mean time divides by num minus failNum: 5 events
// with 1 failure average over 4.
void count(ZQCPerformImageLogger::Totals& totals, const ZQCPerformImageLogData& record, bool withSize) {
    ++totals.num;
    if (!record.success) {
        ++totals.failNum;
        return;
    }
    totals.timeCosts += record.timeCosts;
    if (withSize)
        totals.totalSize += record.downloadSize;
}

} // namespace

void ZQCPerformImageLogger::logLoadImageFromRemote(const ZQCPerformImageLogData& record) {
    count(downloads_, record, true);
}

void ZQCPerformImageLogger::logDecodeImage(const ZQCPerformImageLogData& record) {
    count(decodes_, record, false);
}
