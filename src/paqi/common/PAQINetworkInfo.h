#pragma once

#include <optional>
#include <string>

// The device's own IPv4 addresses, by the platform's interface names.
class PAQINetworkInfo {
public:
    // The address of "en0" ("pdp_ip0" for the cellular one); the last one
    // listed when the interface has several; nothing without one.
    static std::optional<std::string> wiFiIPAddress();
    static std::optional<std::string> cellIPAddress();
    static bool connectedToWiFi();
    static bool connectedToCellNetwork();
    static std::optional<std::string> currentIPAddress();
};
