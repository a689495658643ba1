#include "app/telemetry/ZQCNewStatisticLogService.h"

void ZQCNewStatisticLogService::logStat(const std::string& key, int32_t statType) {
    append({Kind::Stat, statType, key});
}

void ZQCNewStatisticLogService::logError(int32_t errorType, const std::string& text) {
    append({Kind::Error, errorType, text});
}

void ZQCNewStatisticLogService::logPerformance(const std::string& text) {
    append({Kind::Performance, 0, text});
}

void ZQCNewStatisticLogService::append(Record record) {
    if (records_.size() == kMaxQueuedRecords)
        records_.pop_front();
    records_.push_back(std::move(record));
}

void ZQCNewStatisticLogService::logStatEvent(const std::string& key, int32_t statType,
                                             std::vector<std::pair<std::string, std::string>> extraParams) {
    if (events_.size() == kMaxQueuedRecords)
        events_.pop_front();
    events_.push_back(Event{key, statType, std::move(extraParams)});
}
