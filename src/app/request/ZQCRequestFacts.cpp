/*
 * Takes a snapshot of settings, device, network and account for one request. Each gather() reads
 * the services afresh, so two snapshots may differ; code that needs several facts to agree should
 * take them from one.
 */
#include "app/request/ZQCRequestFacts.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/NSStringUtilsDevice.h"
#include "app/network/NSStringUtilsNetType.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCSmallFlowStrategy.h"
#include "app/utils/NSStringUtils.h"

#include "mxp/ui/Hardware.h"

#include "platform/base/Clock.h"
#include "platform/ui/view/Screen.h"

namespace {

// Turns empty text into nothing, so that the parameter is left out instead of being sent empty.
std::optional<std::string> nonEmpty(std::string text) {
    if (text.empty())
        return std::nullopt;
    return text;
}

} // namespace

ZQCRequestFacts ZQCRequestFacts::gather() {
    const auto& settings = ZQCSyncSettings::getInstance();
    ZQCRequestFacts facts;
    facts.clientId = settings->client_id;
    facts.osVersion = nonEmpty(ui::Screen::main().profile().systemVersion);
    facts.brand = nonEmpty(Hardware::familyString());
    facts.brandType = nonEmpty(Hardware::zqcPlatformString());
    facts.channelId = settings->getChannelID();
    facts.netType = NSStringUtils::netTypeForReport();
    facts.macAddress = NSStringUtils::macaddress();
    facts.uniqueId = NSStringUtils::uniqueId();
    facts.defaultGuid = NSStringUtils::defaultGuid();
    facts.loginTicket = ZQCAccountSettings::sharedSettings()->getUserNXUSS();
    // The switch depends on the network at this moment, so the status is read here and passed in;
    // keepAliveFor() itself reads no service.
    facts.keepAlive = keepAliveFor(ZQCReachabilityService::sharedInstance()->netStatus(), settings->syncData.get());
    facts.smallFlow = ZQCSmallFlowStrategy::sharedInstance()->isGoSmallFlowStrategy();
    // The clock gives seconds: 1700000000.5 becomes 1700000000500.
    facts.unixMillis = base::Clock::current().unixTime() * 1000;
    return facts;
}

bool ZQCRequestFacts::keepAliveFor(int32_t netStatus, const SyncData* syncData) {
    // Without synchronised settings keep-alive is off on any network.
    if (!syncData)
        return false;
    switch (netStatus) {
    case 1:
        return syncData->keepAliveWifi;
    case 2:
        return syncData->keepAliveNonWifi;
    // Any status other than 1 or 2 counts as having no usable network.
    default:
        return false;
    }
}
