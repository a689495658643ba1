/*
 * Reads and rewrites page addresses as text and builds the session cookie for web pages. Only the
 * one-argument checkUrl reads the synchronised settings; it passes their prefix to the
 * two-argument form, which does the wrapping. The other functions depend on their arguments and
 * constants alone.
 */
#include "app/uifoundation/ZQCWebNavigation.h"

#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/utils/ZQCAppVersion.h"

#include "mxp/core/MXPExtensionString.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"

namespace ZQCWebNavigation {

namespace {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

PageFlags pageFlagsOf(std::string_view address) {
    PageFlags flags;
    // Plain substring tests over the entire address; the two display flags stay false unless the
    // game mark is there too.
    flags.isGame = contains(address, "zqgametype=1");
    flags.landscape = flags.isGame && contains(address, "zqorientation=1");
    flags.fullScreen = flags.isGame && contains(address, "zqfullscreen=1");
    return flags;
}

std::string checkUrl(std::string_view address) {
    std::optional<std::string> prefix;
    if (auto sync = ZQCSyncSettings::getInstance()->syncData)
        prefix = sync->checkUrl;
    return checkUrl(address, prefix);
}

std::string checkUrl(std::string_view address, const std::optional<std::string>& prefix) {
    // No prefix means the default one, but a prefix that is present and empty turns the wrapping
    // off.
    std::string wrap = prefix.value_or(ZQCWebConfig::checkUrlPrefix());
    if (wrap.empty() || address.starts_with(wrap))
        return MXPExtension::UTF8Encoding(address);
    // The address becomes a value inside the prefix's query, so it is escaped more strictly than
    // the prefix.
    return MXPExtension::UTF8Encoding(wrap) + queryComponent(address);
}

bool checkClientVersionExist(std::string_view address) {
    auto url = base::Url::parse(address);
    if (!url || !url->query())
        return false;
    std::string_view query = *url->query();
    // Walks the items between "&" signs: for "a=1&_client_version=5" the first pass drops "a=1&"
    // and the second finds the key.
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view part = query.substr(0, amp);
        size_t equals = part.find('=');
        if (equals != std::string_view::npos && part.substr(0, equals) == kClientVersionKey)
            return true;
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }
    return false;
}

std::string addingClientVersion(std::string_view address) {
    // The fragment is cut off first and put back last: "p?a=1#top" becomes
    // "p?a=1&_client_version=V#top". An item already there is not looked for, so a second call
    // adds another.
    size_t hash = address.find('#');
    std::string head(address.substr(0, hash));
    std::string fragment = hash == std::string_view::npos ? std::string() : std::string(address.substr(hash));
    std::string item = std::string(kClientVersionKey) + "=" + kZQCAppVersion;
    if (contains(head, "gamecenterredirect"))
        head += "%26" + item;
    head += (contains(head, "?") ? "&" : "?") + item;
    return head + fragment;
}

net::HttpCookie secureSessionCookie(std::string name, std::string value, std::string domain) {
    net::HttpCookie cookie;
    cookie.name = std::move(name);
    cookie.value = std::move(value);
    // Leading dots go and case is folded, so ".Web.Host" and "web.host" give the same cookie
    // domain.
    while (!domain.empty() && domain.front() == '.')
        domain.erase(0, 1);
    cookie.domain = base::lowercase(domain);
    cookie.path = "/";
    cookie.secure = true;
    cookie.httpOnly = true;
    return cookie;
}

std::string queryComponent(std::string_view text) {
    return base::Url::percentEncode(text);
}

} // namespace ZQCWebNavigation
