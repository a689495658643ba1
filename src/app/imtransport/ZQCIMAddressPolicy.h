#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which IM server addresses the long connection may use. The configured
// address (the "imServer" setting) fixes the scheme: "wss", verified for
// certificate and host, unless the setting itself names "ws" on a loopback
// host (the sandbox); "ws" to any other host is refused for the default.
// Other addresses (the server's list, the cached good address) count only in
// that scheme and on a host the settings allow: the configured one, and
// those of "imHostAllowList" (comma-separated).
class ZQCIMAddressPolicy {
public:
    static constexpr const char* kAllowedHostsKey = "imHostAllowList";
    // The public host the address walk pings first; the forum server's host
    // without the setting.
    static constexpr const char* kPingHostKey = "imPingHost";
    // Without a setting: the service's own host on port 8000.
    static constexpr const char* kDefaultAddress = "wss://im.zequa.com:8000";

    // The configured address, or the default when the setting is missing,
    // not a wss URL, or a ws URL off this machine.
    static std::string configuredAddress();
    // 127.0.0.0/8, ::1 or "localhost".
    static bool isLoopbackHost(std::string_view host);
    // Whether `address` parses as a URL of the configured scheme on an
    // allowed host.
    static bool isAcceptable(std::string_view address);
    static std::string pingHost();
    // `text` cut at every `separator`; empty parts kept.
    static std::vector<std::string> split(std::string_view text, char separator);

    ZQCIMAddressPolicy() = delete;
};
