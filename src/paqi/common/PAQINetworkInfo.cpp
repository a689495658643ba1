/*
 * Finds the device's IPv4 address by interface name, asking the platform afresh on each call.
 * Being connected means here that the interface has an address, not that a server can be reached.
 */
#include "paqi/common/PAQINetworkInfo.h"

#include "platform/net/NetworkInfo.h"

namespace {

std::optional<std::string> lastAddressOf(std::string_view interfaceName) {
    std::optional<std::string> found;
    for (const auto& entry : net::NetworkInfo::ipv4Addresses()) {
        // No early exit, so a later entry replaces an earlier one.
        if (entry.interfaceName == interfaceName)
            found = entry.address;
    }
    return found;
}

} // namespace

std::optional<std::string> PAQINetworkInfo::wiFiIPAddress() {
    return lastAddressOf("en0");
}

std::optional<std::string> PAQINetworkInfo::cellIPAddress() {
    return lastAddressOf("pdp_ip0");
}

bool PAQINetworkInfo::connectedToWiFi() {
    return wiFiIPAddress().has_value();
}

bool PAQINetworkInfo::connectedToCellNetwork() {
    return cellIPAddress().has_value();
}

std::optional<std::string> PAQINetworkInfo::currentIPAddress() {
    // Wi-Fi wins when both have an address.
    if (auto wifi = wiFiIPAddress())
        return wifi;
    return cellIPAddress();
}
