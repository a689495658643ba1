/*
 * Adds the costs of one message pull to running totals kept in memory. The record asks the
 * sampling switch before it reaches the shared logger, which itself adds whatever it is given.
 */
#include "app/telemetry/ZQCPerformIMLogger.h"

#include "app/telemetry/ZQCPerformanceHelper.h"

void ZQCPerformIMPullMsgCostLogData::logPullMsgReqCosts() const {
    if (ZQCPerformanceHelper::sharedInstance()->shouldRecordLog())
        ZQCPerformIMLogger::sharedInstance()->logPullMsgReqCosts(*this);
}

void ZQCPerformIMLogger::logPullMsgReqCosts(const ZQCPerformIMPullMsgCostLogData& record) {
    ++pullCosts_.num;
    pullCosts_.downSize += record.downSize;
    pullCosts_.messageNum += record.messageNum;
    pullCosts_.compressTime += record.compressTime;
    pullCosts_.reqCost += record.reqCost;
    pullCosts_.dbTime += record.dbTime;
}
