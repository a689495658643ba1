#include "app/imtransport/ZQCIMAddressPolicy.h"

#include "app/settings/ZQCServerConfig.h"

#include "platform/base/Url.h"

#include <algorithm>

namespace {

bool isSocketUrl(const base::Url& url) {
    return (url.scheme() == "ws" || url.scheme() == "wss") && !url.host().empty();
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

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
        if (end == std::string_view::npos)
            return parts;
        text.remove_prefix(end + 1);
    }
}

std::string ZQCIMAddressPolicy::pingHost() {
    if (auto host = ZQCServerConfig::string(kPingHostKey); host && !host->empty())
        return *host;
    auto forum = base::Url::parse(ZQCServerConfig::forumServer());
    return forum ? forum->host() : std::string();
}
