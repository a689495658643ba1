/*
 * Builds each event's parameters and sends them as the query of a GET request. An event starts
 * from commonParams, gets its own fields, and passes through queryFromDictionary in send, which
 * blocks the log queue until the request is over. The silent and enhanced events are put together
 * on that queue, the logout event already on the caller's thread.
 */
#include "paqi/log/PAQILogService.h"

#include "paqi/common/PAQISettings.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/common/PAQITransport.h"
#include "paqi/device/PAQIDeviceInfoHelper.h"
#include "paqi/device/PaqiUIDManager.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/share/PAQILoginShareService.h"

#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Random.h"

#include <cmath>
#include <cstdio>

namespace {

std::shared_ptr<base::Dictionary> commonParams() {
    const auto& manager = PAQIMainManager::sharedManager();
    auto params = base::Dictionary::create();
    params->set("pid", "111");
    params->set("type", "1023");
    params->set("device", "ios");
    params->set("tpl", manager->tpl());
    params->set("sdk_version", manager->version());
    params->set("app_version", PAQISettings::application().shortVersion);
    return params;
}

std::string clientUid() {
    // The shared UDID is preferred; without one, the MD5 of the device's UID stands in.
    if (auto udid = PAQILoginShareService::sharedInstance()->PAQIUDID())
        return *udid;
    return PAQIStringAdditions::md5Encrypt(PaqiUIDManager::sharedInstance()->readUIDValue());
}

std::string wholeSeconds() {
    // Drops the fraction: 1700000000.9 gives "1700000000".
    return std::to_string(static_cast<int64_t>(std::floor(base::Clock::current().unixTime())));
}

} // namespace

PAQILogService::PAQILogService() : logQueue_(base::DispatchQueue::createSerial("com.nuvex.paqi.monitor")) {
}

std::string PAQILogService::uuid() {
    return base::randomUuidString();
}

std::string PAQILogService::queryFromDictionary(const base::Dictionary& params) {
    std::string query;
    // Pairs follow the dictionary's own order, as in "pid=111&type=1023". Names and values are
    // both encoded, so an & or = inside a value cannot split the query. A value that is not a
    // string goes in as its description.
    for (const auto& [name, value] : params) {
        if (!query.empty())
            query += '&';
        query += PAQIStringAdditions::urlEncode(name) + "=" +
                 PAQIStringAdditions::urlEncode(value.isString() ? *value.string() : value.description());
    }
    return query;
}

std::shared_ptr<base::Dictionary> PAQILogService::silentLoginParams() {
    auto params = commonParams();
    params->set("name", "silent_login_share");
    params->set("login_share_strategy", "silent");
    // A fresh UUID for each event, unlike the other events, which carry the client's uid.
    params->set("cuid", uuid());
    char time[64];
    // Keeps six decimals, as in "1700000000.500000", where the other events send whole seconds.
    std::snprintf(time, sizeof(time), "%f", base::Clock::current().unixTime());
    params->set("v", std::string(time));
    return params;
}

// The item indexes both tables without a check, so it must be 0 to 7; enhancedLogForItem sees to
// that. Item 4, for example, is "pv_reg" with the situation "/v2/paqi/applyregcode".
std::shared_ptr<base::Dictionary> PAQILogService::enhancedParams(int item) {
    auto params = commonParams();
    params->set("name", kNames[item]);
    params->set("clientfrom", "mobilesdk_enhanced");
    params->set("cuid", clientUid());
    params->set("di", PAQIDeviceInfoHelper::generateSystemInfoWithInterface(kSituations[item]));
    params->set("v", wholeSeconds());
    return params;
}

std::shared_ptr<base::Dictionary> PAQILogService::logoutParams() {
    auto params = commonParams();
    params->set("name", "sdk_api_logout");
    params->set("clientfrom", "mobilesdk_enhanced");
    params->set("cuid", clientUid());
    params->set("di", PAQIDeviceInfoHelper::generateSystemInfoWithInterface("sdk_api_logout"));
    params->set("v", wholeSeconds());
    return params;
}

// Waits for the answer, so it belongs on the log queue and not on the main thread.
void PAQILogService::send(const std::shared_ptr<base::Dictionary>& params) {
    auto request =
        PAQITransport::request(PAQISettings::logHost() + "/v.gif?" + queryFromDictionary(*params), "GET", kTimeout);
    (void)PAQITransport::sendSynchronous(std::move(request));
}

void PAQILogService::silentLoginLog() {
    logQueue_->async([] { send(silentLoginParams()); });
}

void PAQILogService::enhancedLogForItem(int item) {
    if (item < 0 || item >= static_cast<int>(std::size(kNames)))
        return;
    logQueue_->async([item] { send(enhancedParams(item)); });
}

void PAQILogService::sendLogoutLog() {
    // Built before queueing, so the event describes the state at the call even when earlier events
    // hold up the queue.
    auto params = logoutParams();
    logQueue_->async([params] { send(params); });
}
