/*
 * Derives the service's hosts and page addresses from ZQCServerConfig, filling gaps with defaults
 * built on webHost() or webDomain(). Nothing is cached here: a call asks ZQCServerConfig again, so
 * two calls can differ if the settings change between them. Hosts are lower-cased before they are
 * compared, which lets isServiceHost() use plain string tests.
 */
#include "app/settings/ZQCWebConfig.h"

#include "app/settings/ZQCServerConfig.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"

namespace ZQCWebConfig {

namespace {

// Gives an empty string when the address does not parse; passportHost() relies on that to
// recognise a setting that is no full address.
std::string hostOf(std::string_view url) {
    auto parsed = base::Url::parse(url);
    return parsed ? base::lowercase(parsed->host()) : std::string();
}

// A setting that is present but empty counts as missing, so the fallback applies to both.
std::string settingOr(const char* key, std::string fallback) {
    auto value = ZQCServerConfig::string(key);
    return value && !value->empty() ? *value : fallback;
}

} // namespace

std::string webDomain() {
    std::string domain = base::lowercase(ZQCServerConfig::cookieDomain());
    // A cookie domain may start with a dot. ".zequa.com" becomes "zequa.com"; with the dot left
    // in, isServiceHost() would look for the ending "..zequa.com" and miss every subdomain.
    while (!domain.empty() && domain.front() == '.')
        domain.erase(0, 1);
    return domain;
}

bool isServiceHost(std::string_view host) {
    std::string domain = webDomain();
    std::string name = base::lowercase(host);
    // With an empty domain the ending below would be just ".", and a host such as "example.org."
    // would pass as the service's own.
    if (domain.empty() || name.empty())
        return false;
    return name == domain || name.ends_with("." + domain);
}

bool isServiceUrl(std::string_view url) {
    auto parsed = base::Url::parse(url);
    return parsed && !parsed->isRelative() && isServiceHost(parsed->host());
}

std::string webHost() {
    if (auto host = ZQCServerConfig::string(kWebHostKey); host && !host->empty())
        return base::lowercase(*host);
    return hostOf(ZQCServerConfig::forumServer());
}

std::string forumWebUrl() {
    return "https://" + webHost() + "/";
}

std::string refererUrl() {
    auto server = base::Url::parse(ZQCServerConfig::forumServer());
    if (!server || server->host().empty())
        return forumWebUrl();
    // Keeps the server's own scheme, while the fallback is fixed to https; path and query are
    // dropped.
    return server->scheme() + "://" + server->host() + "/";
}

std::string checkUrlPrefix() {
    return "https://" + webHost() + "/mo/q/checkurl?url=";
}

std::string passportHost() {
    // The setting may be a full address or a bare host name. If hostOf() finds no host in it, the
    // text itself is taken as the host.
    if (auto server = ZQCServerConfig::string(kPassportServerKey); server && !server->empty()) {
        std::string host = hostOf(*server);
        return host.empty() ? base::lowercase(*server) : host;
    }
    return "passport." + webDomain();
}

std::string shareIconUrl() {
    return settingOr(kShareIconUrlKey, "https://" + webHost() + "/static/share_icon.png");
}

std::string productIconUrl() {
    return settingOr(kProductIconUrlKey, "https://" + webHost() + "/static/app_icon.png");
}

std::string gameForumUrl() {
    return settingOr(kGameForumUrlKey, forumWebUrl() + "f?kw=game");
}

std::string mobileHomeUrl() {
    std::string url = settingOr(kMobileHomeUrlKey, "https://m." + webDomain() + "/");
    if (!url.ends_with("/"))
        url += "/";
    return url;
}

std::string webSearchUrl() {
    return settingOr(kWebSearchUrlKey, "https://m." + webDomain() + "/s?from=zequa_client&word=");
}

std::string appStoreHost() {
    return settingOr(kAppStoreHostKey, "apps.example.com");
}

std::string appStoreId() {
    return settingOr(kAppStoreIdKey, "0");
}

} // namespace ZQCWebConfig
