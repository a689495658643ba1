#pragma once

#include "mxp/core/MXPSingleton.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace base {
class Notification;
class ObserverToken;
} // namespace base

namespace net {
class Reachability;
struct ProxyEntry;
} // namespace net

// The process-wide view of the network: status 0 none, 1 Wi-Fi, 2 mobile,
// and the detailed type 0 none, 1 Wi-Fi, 2 other, 3 2G, 4 3G, 5 4G. Follows
// the internet connection's notifier and, on every change, adapts the
// display settings that depend on the network. Written on the main thread.
class ZQCReachabilityService : public MXPSingleton<ZQCReachabilityService> {
public:
    static constexpr const char* kSwitchAbstractNotification = "kZQCSwitchAbstractNotice";
    // The setting naming the web address whose proxy the diagnostics report;
    // the forum-API server without it.
    static constexpr const char* kProxyProbeUrlKey = "proxyProbeUrl";

    int32_t netStatus() const { return netStatus_; }
    int32_t lastNetStatus() const { return lastNetStatus_; }
    int32_t detailNetType() const { return detailNetType_; }
    bool isReachable() const { return netStatus_ != 0; }
    const std::shared_ptr<net::Reachability>& internetReach() const { return internetReach_; }

    void reachabilityChanged(const base::Notification& notification);
    void checkNetStatus();
    void changeOptimisticWhenNetChanged();
    bool connectionRequired() const;
    int32_t getCurrentNetTypeDetail() const;
    std::string detailNetTypeName() const;
    std::string detailNetTypeNameInUpperString() const;

    // The first IPv4 name server as the 32-bit value a socket address holds;
    // 0 when the resolver configuration cannot be read.
    static uint32_t getDNSIP();
    // That value's bytes in memory order, dotted.
    static std::string getDNSIpString();
    // The proxy the system uses for the probe address; nothing for a direct
    // connection.
    static std::optional<net::ProxyEntry> getProxySettings();
    static std::optional<std::string> getProxyHost();
    static std::optional<int> getProxyPort();
    // "HTTP", "HTTPS", "SOCKS", or "None" for a direct connection.
    static std::string getProxyTypeKey();

    // Takes the notifier's present status again, as at start-up.
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCReachabilityService>;
    ZQCReachabilityService();

    void readInitialStatus();

    int32_t netStatus_ = 2;
    int32_t lastNetStatus_ = 2;
    int32_t detailNetType_ = 2;
    std::shared_ptr<net::Reachability> internetReach_;
    std::shared_ptr<base::ObserverToken> observer_;
};
