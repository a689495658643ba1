/*
 * Adds each finished picture download to the counters of the network in use when it is reported.
 */
#include "app/telemetry/ZQCImageLogger.h"

#include "app/network/ZQCReachabilityService.h"

void ZQCImageLogger::loadFromRemote(std::string_view url, bool isSuccess, double timeCost, const std::string&,
                                    const std::optional<std::string>&, int32_t) {
    if (url.empty())
        return;
    const int32_t status = ZQCReachabilityService::sharedInstance()->netStatus();
    const Network network = status == 1 ? Network::Wifi : status == 2 ? Network::Mobile : Network::None;
    auto& counters = counters_[static_cast<int>(network)];
    ++counters.num;
    // A success of 0.25 seconds adds 250; a failure's time is left out, so a mean must divide by
    // num minus failnum.
    if (isSuccess)
        counters.time += timeCost * 1000;
    else
        ++counters.failnum;
}
