/*
 * Decides which server address the connection uses and which others it accepts.
 * configuredAddress() takes the setting or falls back to the default, and isAcceptable() measures
 * a candidate against that result, so a changed setting moves both. The settings are asked for on
 * each call; nothing is kept here between calls.
 */
#include "app/imtransport/ZQCIMAddressPolicy.h"

#include "app/settings/ZQCServerConfig.h"

#include "platform/base/Url.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace {

std::string lower(std::string text) {
    // tolower() is undefined for negative char values, hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "wss" anywhere; plain "ws" only on this machine (the sandbox), where
// nothing between the ends could read or change the session.
bool isSocketUrl(const base::Url& url) {
    if (url.host().empty())
        return false;
    return url.scheme() == "wss" || (url.scheme() == "ws" && ZQCIMAddressPolicy::isLoopbackHost(url.host()));
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

bool ZQCIMAddressPolicy::isLoopbackHost(std::string_view host) {
    const std::string text = lower(std::string(host));
    if (text == "localhost")
        return true;
    in_addr v4{};
    // In host order the first octet is the top byte: 0x7F000001 shifted right by 24 gives 127.
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, text.c_str(), &v6) == 1 && std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
}

std::string ZQCIMAddressPolicy::configuredAddress() {
    const auto setting = ZQCServerConfig::string(ZQCServerConfig::kImServerKey);
    if (setting) {
        auto url = base::Url::parse(*setting);
        if (url && isSocketUrl(*url))
            return *setting;
    }
    return kDefaultAddress;
}

bool ZQCIMAddressPolicy::isAcceptable(std::string_view address) {
    auto url = base::Url::parse(address);
    auto configured = base::Url::parse(configuredAddress());
    if (!url || !configured || !isSocketUrl(*url) || url->scheme() != configured->scheme())
        return false;
    const std::string host = lower(url->host());
    if (host == lower(configured->host()))
        return true;
    const std::string allowed = ZQCServerConfig::string(kAllowedHostsKey).value_or("");
    // A missing setting splits into one empty part, which matches nothing because isSocketUrl()
    // has already refused an empty host.
    for (const auto& entry : split(allowed, ',')) {
        if (lower(trimmed(entry)) == host)
            return true;
    }
    return false;
}

std::vector<std::string> ZQCIMAddressPolicy::split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (true) {
        const size_t end = text.find(separator);
        parts.emplace_back(text.substr(0, end));
        // Must return before the cut: npos + 1 wraps to 0, so nothing would be removed and the
        // loop would not end. "a,,b" gives "a", "" and "b".
        if (end == std::string_view::npos)
            return parts;
        text.remove_prefix(end + 1);
    }
}

std::string ZQCIMAddressPolicy::pingHost() {
    // An empty setting counts as missing; the result is empty when the forum address does not
    // parse either.
    if (auto host = ZQCServerConfig::string(kPingHostKey); host && !host->empty())
        return *host;
    auto forum = base::Url::parse(ZQCServerConfig::forumServer());
    return forum ? forum->host() : std::string();
}
