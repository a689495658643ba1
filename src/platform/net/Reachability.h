#pragma once

#include "platform/base/SharedRoot.h"

#include <cstdint>
#include <memory>

namespace net {

// The platform's network statuses, with the values callers store and report.
enum class NetworkStatus : int32_t {
    NotReachable = 0,
    ReachableViaWiFi = 1,
    ReachableViaWWAN = 2,
};

// Posted on the main loop, with the notifier as the object, when the status or
// the connection-required flag changes.
inline constexpr const char* kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

// Follows the network reachability of the internet connection.
//
// This desktop stand-in does not watch the machine's links: the process has
// one simulated status, set by tests and by the host, that every notifier
// reports. It starts as Wi-Fi without a connection required, since a desktop
// that runs the client is normally online. Each caller creates its own
// notifier; only started notifiers announce changes, each as itself, on the
// main loop.
class Reachability final : public base::SharedRoot {
public:
    static std::shared_ptr<Reachability> forInternetConnection();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    // Starts announcing changes; returns whether the notifier runs.
    bool startNotifier();
    // Stops announcing; a change already on its way is dropped.
    void stopNotifier();
    bool isNotifying() const;

    NetworkStatus currentStatus() const;
    // Whether a connection still has to be established before traffic flows.
    bool connectionRequired() const;

    // Sets the process-wide status. Safe from any thread; every started
    // notifier announces a change on the main loop. Setting what is already
    // in effect announces nothing.
    static void setSimulatedStatus(NetworkStatus status, bool connectionRequired = false);
    // Back to the initial Wi-Fi status without announcing it.
    static void resetForTesting();

private:
    Reachability() = default;
};

} // namespace net
