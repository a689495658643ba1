/*
 * Decides whether a command may travel over the socket, and records the outcomes that later
 * decisions rest on. choose() runs through a chain of checks, from connection state to settings to
 * the command's stored failures, and any check that fails returns the default Choice with
 * useSocket false. countFailure() and resetFailures() write the database row that a later choose()
 * reads, so no count is held in this class.
 */
#include "app/imtransport/ZQCTransportChoice.h"

#include "app/database/ZQCDB.h"
#include "app/database/ZQCDBService.h"
#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"

#include "platform/base/Clock.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"

namespace {

// Last resort for choose() when neither the caller nor the settings give at least one second.
constexpr int64_t kFallbackSocketTimeout = 5;

std::shared_ptr<SyncData> transportSyncData() {
    auto settings = ZQCSyncSettings::getInstance();
    return settings ? settings->syncData : nullptr;
}

// The fallback covers only an absent setting; a present "0" stays 0.
int64_t transportSettingNumber(const std::optional<std::string>& text, int64_t fallback) {
    return text ? base::longLongValue(*text) : fallback;
}

// The black list names the command by value (texts or numbers).
bool blackListsByValue(const SyncData& data, int32_t cmd) {
    if (!data.blackList)
        return false;
    for (const auto& entry : *data.blackList) {
        const int64_t value = entry.string() ? base::longLongValue(*entry.string()) : entry.int64Value();
        // Only the low 32 bits are compared, so an entry of 4294967295 matches command -1.
        if (static_cast<uint32_t>(value) == static_cast<uint32_t>(cmd))
            return true;
    }
    return false;
}

// The black list holds the command's "%d" text.
bool blackListsAsText(int32_t cmd) {
    auto data = transportSyncData();
    if (!data || !data->blackList)
        return false;
    const std::string text = base::format("%d", cmd);
    for (const auto& entry : *data->blackList) {
        // Stricter than blackListsByValue: a numeric entry 1001 does not match here, only the
        // exact text "1001" does.
        if (entry.string() && *entry.string() == text)
            return true;
    }
    return false;
}

// A stored column read as a number, whichever form the file kept it in.
double failureColumnNumber(const base::Value& value) {
    if (const auto* text = value.string())
        return base::doubleValue(*text);
    return value.doubleValue();
}

std::shared_ptr<ZQCDB> failureDatabase() {
    return ZQCDBService::sharedInstance()->db();
}

} // namespace

ZQCTransportChoice::Choice ZQCTransportChoice::choose(int32_t cmd, const base::Value& otherInfo) {
    Choice choice;
    if (ZQCIMManager::sharedInstance()->networkProblem() || !ZQCIMMessageManager::sharedInstance()->isOnline())
        return choice;
    auto data = transportSyncData();
    // Must live as long as the reference below, which binds to it when there is no synchronised
    // data.
    const SyncData none;
    const SyncData& settings = data ? *data : none;
    if (transportSettingNumber(settings.connectionType, 0) == 1)
        return choice;
    const int64_t failLimit = transportSettingNumber(settings.continuousFailCount, 3);
    const double holdSeconds = static_cast<double>(transportSettingNumber(settings.restartTimeInterval, 300));
    const double now = base::Clock::current().unixTime();
    auto db = failureDatabase();
    if (blackListsByValue(settings, cmd)) {
        // Dropping the row means a command later taken off the black list starts without its old
        // failures.
        if (db)
            db->deleteRowInShortToLongConfigTableWithCMD(base::format("%d", cmd));
        return choice;
    }
    ZQCDB::Rows rows;
    if (db && db->getMultiRowsInShortToLongConfigTableWithRetResult(rows)) {
        for (const auto& row : rows) {
            if (!row || failureColumnNumber(row->get("cmd")) != cmd)
                continue;
            const double failures = failureColumnNumber(row->get("failed_count"));
            const double last = failureColumnNumber(row->get("last_failed_time"));
            // With the defaults, 3 failures and the last one 299 seconds ago refuse the socket; at
            // 300 seconds it is allowed again, although the stored count is still 3.
            if (failures >= static_cast<double>(failLimit) && now - last < holdSeconds)
                return choice;
            // Only the first row of the command is judged.
            break;
        }
    }
    const auto* info = otherInfo.dictionaryView();
    if (info)
        choice.logDict = info->lookup(ZQCMessageCenter::kLogKey).dictionary();
    int64_t timeOut = 0;
    if (info) {
        const base::Value value = info->get(ZQCMessageCenter::kTimeoutKey);
        timeOut = value.string() ? base::longLongValue(*value.string()) : value.int64Value();
    }
    // A caller's time-out of 1 or more wins. Otherwise the setting for the current network
    // applies, 5 seconds on wifi and 15 elsewhere when absent; a setting of "0" ends up as
    // kFallbackSocketTimeout.
    if (timeOut < 1) {
        const bool wifi = ZQCReachabilityService::sharedInstance()->netStatus() == 1;
        timeOut =
            transportSettingNumber(wifi ? settings.timeoutForWifiLongCon : settings.timeoutFor2GLongCon, wifi ? 5 : 15);
    }
    choice.timeOut = timeOut < 1 ? kFallbackSocketTimeout : timeOut;
    choice.useSocket = true;
    return choice;
}

void ZQCTransportChoice::countFailure(int32_t cmd) {
    if (blackListsAsText(cmd))
        return;
    if (auto db = failureDatabase()) {
        // The time is stored as text, which failureColumnNumber() turns back into a number for
        // choose().
        db->addAndUpdateRowInShortToLongConfigTable(
            *base::Dictionary::create({{"cmd", base::format("%d", cmd)},
                                       {"failed_count+", "1"},
                                       {"last_failed_time", base::format("%lf", base::Clock::current().unixTime())}}));
    }
}

// Sets the count to zero and passes no new failure time.
void ZQCTransportChoice::resetFailures(int32_t cmd) {
    if (blackListsAsText(cmd))
        return;
    if (auto db = failureDatabase())
        db->addAndUpdateRowInShortToLongConfigTable(
            *base::Dictionary::create({{"cmd", base::format("%d", cmd)}, {"failed_count", "0"}}));
}
