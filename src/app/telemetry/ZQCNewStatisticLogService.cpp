/*
 * Queues statistics records in memory, in two separate lists: plain records and events with extra
 * parameters. Both check the kind's switch before storing and drop their oldest entry when full,
 * so a flood in one list does not push entries out of the other.
 */
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "mxp/core/MXPExtensionQuery.h"

#include "platform/base/Digest.h"

void ZQCNewStatisticLogService::logStat(const std::string& key, int32_t statType) {
    append({Kind::Stat, statType, key});
}

void ZQCNewStatisticLogService::logError(int32_t errorType, const std::string& text) {
    append({Kind::Error, errorType, text});
}

void ZQCNewStatisticLogService::logPerformance(const std::string& text) {
    append({Kind::Performance, 0, text});
}

void ZQCNewStatisticLogService::logPerformance(const std::shared_ptr<base::Dictionary>& item, int64_t performanceType,
                                               const std::string& performanceString) {
    if (!item || performanceString.empty())
        return;
    // Changes the caller's dictionary, even if the performance switch then keeps the record out.
    item->set("module", "pfmonitor");
    item->set("st", performanceString);
    append({Kind::Performance, static_cast<int32_t>(performanceType), MXPExtension::queryStringFromDictionary(item)});
}

void ZQCNewStatisticLogService::append(Record record) {
    // Checked before making room, so a closed kind does not push out a stored record.
    if (!isKindOpen(record.kind))
        return;
    if (records_.size() == kMaxQueuedRecords)
        records_.pop_front();
    records_.push_back(std::move(record));
}

void ZQCNewStatisticLogService::logStatEvent(const std::string& key, int32_t statType,
                                             std::vector<std::pair<std::string, std::string>> extraParams) {
    if (!isKindOpen(Kind::Stat))
        return;
    if (events_.size() == kMaxQueuedRecords)
        events_.pop_front();
    events_.push_back(Event{key, statType, std::move(extraParams)});
}

std::string ZQCNewStatisticLogService::getOMPSeqID(const std::string& text, const std::string& deviceId) {
    const std::string inner = base::hexText(base::md5(deviceId));
    const std::string outer = base::hexText(base::md5(inner + text));
    // An MD5 has 32 hex digits, of which digits 17 to 32 are kept; a digest text of 16 or fewer
    // falls back to the plain text.
    return outer.size() > 16 ? outer.substr(outer.size() - 16) : text;
}
