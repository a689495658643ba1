/*
 * Builds monitor records and hands them to the statistics log. Each send method first checks its
 * input, then gathers text pairs under a "module" name that tells the record kinds apart, turns
 * them into a query string and logs that as an error of one shared type. Nothing is stored here,
 * so the calls need no order; whether a record is kept is decided by the statistics log and its
 * error switch.
 */
#include "app/telemetry/ZQCMonitorManager.h"

#include "app/network/NSStringUtilsNetType.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "mxp/core/MXPExtensionQuery.h"

#include "platform/base/StringFormat.h"

namespace {

// Network and crash records are error records of this type.
constexpr int32_t kMonitorErrorType = 4;

// Cuts the fraction instead of rounding: 12.9 becomes "12".
std::string wholeNumber(double value) {
    return base::format("%d", static_cast<int64_t>(value));
}

} // namespace

void ZQCMonitorManager::sendHttpNetLog(const HttpNetLog& log) {
    // These three are dereferenced below, so the check must come first. An empty text still
    // passes; only an absent one drops the record. An unknown network type does not drop it and is
    // sent as an empty text.
    if (!log.api || !log.operationKey || !log.sid)
        return;
    auto record = base::Dictionary::create({
        {"module", "net"},
        {"net", NSStringUtils::netTypeForReport().value_or("")},
        {"interface", *log.api},
        {"size_d", base::format("%d", log.downloadBytes)},
        {"size_u", base::format("%d", log.uploadBytes)},
        {"logid", base::format("%llu", log.logID)},
        {"op_key", *log.operationKey},
        {"cost", wholeNumber(log.timeCost)},
        {"dns_cost", wholeNumber(log.dnsCost)},
        {"con_cost", wholeNumber(log.conCost)},
        {"rsp_cost", wholeNumber(log.rspCost)},
        {"result", base::format("%d", log.result)},
        {"retry", base::format("%d", log.retry)},
        {"sid", *log.sid},
    });
    ZQCNewStatisticLogService::sharedInstance()->logError(kMonitorErrorType,
                                                          MXPExtension::queryStringFromDictionary(record));
}

// More lenient than sendHttpNetLog: absent texts are sent as empty ones, and only a missing item
// stops the record.
void ZQCMonitorManager::sendNetLogWithItem(const std::shared_ptr<ZQCNetLogItem>& item) {
    if (!item)
        return;
    // Works on a copy, so the caller's item keeps its path. One leading slash is removed: "/a/b"
    // is reported as "a/b", and "a/b" stays as it is.
    auto path = item->interface.value_or("");
    if (path.starts_with('/'))
        path.erase(0, 1);
    auto record = base::Dictionary::create({
        {"module", "net_perform"},
        {"op_key", item->operationKey.value_or("")},
        {"net", NSStringUtils::netTypeForReport().value_or("")},
        {"result", base::format("%d", item->result)},
        {"isHttp", item->isHttp ? "1" : "0"},
        {"cmd", base::format("%d", item->cmd)},
        {"interface", path},
        {"err_msg", item->errMsg.value_or("")},
        {"size_d", base::format("%d", item->downSize)},
        {"http_cost", wholeNumber(item->httpCost)},
        {"sckt_cost", wholeNumber(item->socketCost)},
    });
    ZQCNewStatisticLogService::sharedInstance()->logError(kMonitorErrorType,
                                                          MXPExtension::queryStringFromDictionary(record));
}

void ZQCMonitorManager::sendCrashLog(const std::optional<std::string>& digest) {
    // The digest only decides whether there is a crash to count; its text does not go into the
    // record.
    if (!digest)
        return;
    auto record = base::Dictionary::create({
        {"module", "crash"},
        {"net", NSStringUtils::netTypeForReport().value_or("")},
        {"crash_type", "crash"},
    });
    ZQCNewStatisticLogService::sharedInstance()->logError(kMonitorErrorType,
                                                          MXPExtension::queryStringFromDictionary(record));
}

void ZQCMonitorManager::sendImageLogWithInfo(const std::shared_ptr<base::Dictionary>& info) {
    if (!info || !info->isMutable())
        return;
    // Written into the caller's own dictionary, so both pairs remain there after the call and
    // replace earlier values under these keys. They must be set before the query string is built.
    info->set("module", "pic");
    info->set("net", NSStringUtils::netTypeForReport().value_or(""));
    ZQCNewStatisticLogService::sharedInstance()->logError(kMonitorErrorType,
                                                          MXPExtension::queryStringFromDictionary(info));
}

void ZQCMonitorManager::sendApnsLog(const std::optional<std::string>& messageId, int64_t opType,
                                    const std::optional<std::string>& stat, const std::optional<std::string>& link) {
    if (!messageId || !stat || !link)
        return;
    // Unlike the other records, this one carries no "net" pair.
    auto record = base::Dictionary::create({
        {"module", "msg"},
        {"message_id", *messageId},
        {"op_type", base::format("%ld", static_cast<long>(opType))},
        {"stat", *stat},
        {"link", *link},
    });
    ZQCNewStatisticLogService::sharedInstance()->logError(kMonitorErrorType,
                                                          MXPExtension::queryStringFromDictionary(record));
}
