#include "app/telemetry/ZQCNewStatisticLogService.h"

void ZQCNewStatisticLogService::logStat(const std::string& key, int32_t statType) {
    if (!key.empty())
        pending_.push_back({key, statType});
}
