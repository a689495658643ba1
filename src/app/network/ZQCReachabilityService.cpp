/*
 * Tracks the device's network and adjusts the settings that follow it. The constructor registers
 * the observer, starts the notifier and reads the first status. On a change, the present status
 * moves to lastNetStatus_, the new one is read, the detail type is derived from it, and the notice
 * settings are updated and saved. The detail type depends on netStatus_, so that has to be set
 * first. The DNS and proxy getters store nothing and ask the system on each call.
 */
#include "app/network/ZQCReachabilityService.h"

#include "app/database/ZQCDBService.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/settings/ZQCSyncSettings.h"

#include "mxp/ui/Hardware.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringUtils.h"
#include "platform/net/ProxySettings.h"
#include "platform/net/Reachability.h"
#include "platform/net/Resolver.h"
#include "platform/net/Telephony.h"

#include <array>
#include <cstring>

namespace {

constexpr int32_t kStatusNone = 0;
constexpr int32_t kStatusWiFi = 1;
constexpr int32_t kStatusMobile = 2;

// Detail types share 0 and 1 with the statuses, but 2 means mobile as a status and other as a
// detail.
constexpr int32_t kDetailOther = 2;
constexpr int32_t kDetail2G = 3;
constexpr int32_t kDetail3G = 4;
constexpr int32_t kDetail4G = 5;

// The switch value that lets a setting follow the network.
constexpr int32_t kFollowNetwork = 1;
constexpr int32_t kPicOptimise = 2;

int32_t detailForTechnology(net::RadioAccessTechnology technology) {
    using T = net::RadioAccessTechnology;
    switch (technology) {
    case T::GPRS:
    case T::Edge:
        return kDetail2G;
    case T::WCDMA:
    case T::HSDPA:
    case T::HSUPA:
    case T::CDMA1x:
    case T::CDMAEVDORev0:
    case T::CDMAEVDORevA:
    case T::CDMAEVDORevB:
    case T::EHRPD:
        return kDetail3G;
    case T::LTE:
    case T::None:
    case T::Other:
        break;
    }
    // LTE, an unlisted technology and no reported technology all count as 4G.
    return kDetail4G;
}

} // namespace

ZQCReachabilityService::ZQCReachabilityService() {
    // The singleton lives until the process ends, so the observer may hold it
    // by address.
    observer_ = base::NotificationCenter::defaultCenter().addObserver(
        net::kReachabilityChangedNotification, nullptr,
        [this](const base::Notification& notification) { reachabilityChanged(notification); });
    internetReach_ = net::Reachability::forInternetConnection();
    if (internetReach_)
        internetReach_->startNotifier();
    readInitialStatus();
}

void ZQCReachabilityService::readInitialStatus() {
    // Without a reachability object the network is taken to be mobile.
    netStatus_ = internetReach_ ? static_cast<int32_t>(internetReach_->currentStatus()) : kStatusMobile;
    lastNetStatus_ = netStatus_;
    detailNetType_ = getCurrentNetTypeDetail();
}

void ZQCReachabilityService::resetForTesting() {
    readInitialStatus();
}

void ZQCReachabilityService::reachabilityChanged(const base::Notification& notification) {
    auto notifier = notification.objectAs<net::Reachability>();
    // Every started notifier announces the same change; hearing another one's
    // post as well would make the previous status the new one.
    if (notifier && notifier != internetReach_)
        return;
    // Has to come before the new status is read, or the previous one is lost.
    lastNetStatus_ = netStatus_;
    netStatus_ = notifier ? static_cast<int32_t>(notifier->currentStatus()) : kStatusMobile;
    detailNetType_ = getCurrentNetTypeDetail();
    checkNetStatus();
}

void ZQCReachabilityService::checkNetStatus() {
    changeOptimisticWhenNetChanged();
}

void ZQCReachabilityService::changeOptimisticWhenNetChanged() {
    const auto& settings = ZQCSyncSettings::getInstance();
    const auto& notice = settings->noticeConfig;
    if (!notice)
        return;
    bool wifi = netStatus_ == kStatusWiFi;
    bool mobile = netStatus_ == kStatusMobile;
    // The numbers run opposite ways: Wi-Fi gives picture type 1 but 2 for titleShow and
    // abstractOnStatus, and mobile gives 2 and 1. Offline, all of them keep their last values.
    if (settings->configInfo && settings->configInfo->showPicOptSwitch == kPicOptimise && (wifi || mobile)) {
        notice->noticeShowPicType = wifi ? 1 : 2;
        notice->noticePicStatus = 2;
    }
    if (notice->titleShowCategory == kFollowNetwork && (wifi || mobile))
        notice->titleShow = wifi ? 2 : 1;
    if (notice->abstractOnStatusCategory == kFollowNetwork && (wifi || mobile))
        notice->abstractOnStatus = wifi ? 2 : 1;
    // Saved on each change, even when no field was altered. The post comes afterwards, so its
    // observers find the new values already stored.
    ZQCDBService::sharedInstance()->saveNoticeConfig(*notice);
    if (notice->abstractOnStatusCategory == kFollowNetwork)
        base::NotificationCenter::defaultCenter().post(kSwitchAbstractNotification);
}

bool ZQCReachabilityService::connectionRequired() const {
    return internetReach_ && internetReach_->connectionRequired();
}

int32_t ZQCReachabilityService::getCurrentNetTypeDetail() const {
    if (netStatus_ == kStatusNone || netStatus_ == kStatusWiFi)
        return netStatus_;
    // Also catches a status outside the three known values. The radio technology is asked for only
    // once the status is mobile and isIOS7() holds.
    if (netStatus_ != kStatusMobile || !Hardware::isIOS7())
        return kDetailOther;
    return detailForTechnology(net::Telephony::radioAccessTechnology());
}

std::string ZQCReachabilityService::detailNetTypeName() const {
    switch (detailNetType_) {
    case 0:
        return "NO";
    case 1:
        return "WIFI";
    case kDetail2G:
        return "2G";
    case kDetail3G:
        return "3G";
    case kDetail4G:
        return "4G";
    default:
        return "OTHER";
    }
}

std::string ZQCReachabilityService::detailNetTypeNameInUpperString() const {
    return base::uppercase(detailNetTypeName());
}

uint32_t ZQCReachabilityService::getDNSIP() {
    auto server = net::Resolver::systemDnsServer();
    return server ? server->networkOrderValue : 0;
}

std::string ZQCReachabilityService::getDNSIpString() {
    uint32_t value = getDNSIP();
    std::array<uint8_t, 4> bytes{};
    std::memcpy(bytes.data(), &value, bytes.size());
    return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + "." +
           std::to_string(bytes[3]);
}

std::optional<net::ProxyEntry> ZQCReachabilityService::getProxySettings() {
    // A system proxy can depend on the address asked for, so a probe address is needed; the forum
    // server serves when none is configured.
    auto probe = ZQCServerConfig::string(kProxyProbeUrlKey).value_or(ZQCServerConfig::forumServer());
    return net::ProxySettings::systemProxyForUrl(probe);
}

// Host, port and type each ask the system separately, so take values that must match from one
// getProxySettings() result.
std::optional<std::string> ZQCReachabilityService::getProxyHost() {
    auto proxy = getProxySettings();
    return proxy ? std::optional(proxy->host) : std::nullopt;
}

std::optional<int> ZQCReachabilityService::getProxyPort() {
    auto proxy = getProxySettings();
    return proxy ? std::optional(proxy->port) : std::nullopt;
}

std::string ZQCReachabilityService::getProxyTypeKey() {
    auto proxy = getProxySettings();
    if (!proxy)
        return "None";
    switch (proxy->type) {
    case net::ProxyType::Http:
        return "HTTP";
    case net::ProxyType::Https:
        return "HTTPS";
    case net::ProxyType::Socks:
        return "SOCKS";
    }
    // Covers a type outside the three cases, so there is a name to return on every path.
    return "None";
}
