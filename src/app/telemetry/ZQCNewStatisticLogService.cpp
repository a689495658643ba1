#include "app/telemetry/ZQCNewStatisticLogService.h"

void ZQCNewStatisticLogService::logStat(const std::string& key, int32_t statType) {
    append({Kind::Stat, statType, key});
}

void ZQCNewStatisticLogService::logError(int32_t errorType, const std::string& text) {
    append({Kind::Error, errorType, text});
}

void ZQCNewStatisticLogService::append(Record record) {
    if (records_.size() == kMaxQueuedRecords)
        records_.pop_front();
    records_.push_back(std::move(record));
}
