/*
 * Holds the library's process-wide settings, application data and HTTP client, and derives the
 * server addresses from them. One Store behind one mutex carries all three. The host methods build
 * the key of an environment, read it through string and fall back in steps when it is unset: a
 * page, open API or configuration host to the passport host of the same environment, that one to
 * environment 1, and this to the built-in server. Hosts are worked out on each call, so setCurrent
 * takes effect at once.
 */
#include "paqi/common/PAQISettings.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"
#include "platform/net/HttpClient.h"

#include <mutex>

namespace {

constexpr const char* kDefaultServer = "https://passport.example.com";
constexpr const char* kDefaultCookieDomain = ".example.com";
constexpr const char* kEnvironmentInfix[] = {"", "Dev", "Qa"};

// The mutex guards the other three fields. It is not recursive, so code that holds it must not
// call string, stringOr or a host method, which lock it again.
struct Store {
    std::mutex mutex;
    std::shared_ptr<base::Dictionary> settings = base::Dictionary::create();
    PAQISettings::Application application;
    std::shared_ptr<net::HttpClient> client;
};

Store& store() {
    // Created on first use and never deleted, so it stays usable while other static objects are
    // destroyed at exit.
    static auto* s = new Store();
    return *s;
}

// "passportPageServer" in environment 2 is "passportDevPageServer".
std::string environmentKey(std::string_view key, int environment) {
    if (environment != 2 && environment != 3)
        return std::string(key);
    constexpr std::string_view prefix = "passport";
    // The key must begin with "passport": its first 8 characters are dropped unchecked, and substr
    // throws for a shorter key. Environments 2 and 3 pick infixes 1 and 2.
    return std::string(prefix) + kEnvironmentInfix[environment - 1] + std::string(key.substr(prefix.size()));
}

std::string origin(std::string text) {
    // Strips every trailing slash, so a setting written with or without one gives the same text.
    while (text.ends_with('/'))
        text.pop_back();
    return text;
}

std::string hostSetting(std::string_view key, int environment, const std::string& fallback) {
    auto value = PAQISettings::string(environmentKey(key, environment));
    return value ? origin(*value) : fallback;
}

} // namespace

const std::vector<std::string>& PAQISettings::keys() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> list;
        // These four servers have a key per environment, which makes 12 entries; the keys in the
        // second loop are listed once.
        for (const char* host : {kServerKey, kPageServerKey, kOpenApiServerKey, kConfigServerKey}) {
            for (int environment = 1; environment <= 3; ++environment)
                list.push_back(environmentKey(host, environment));
        }
        for (const char* key :
             {kPortraitServerKey, kLogServerKey,     kServerAddressesKey, kAppKeyKey,          kDeviceIdKeyKey,
              kPackageSignKey,    kDeviceInfoKeyKey, kVoiceKeyKey,        kShareKeyKey,        kShareIvKey,
              kTeamIdKey,         kLoginCertKey,     kActionCertKey,      kCertFingerprintKey, kSmsNumberKey,
              kCookieDomainKey,   kHomeUrlKey,       kWeiXinAppIdKey,     kWeiXinScopeKey,     kWeiXinSchemeKey,
              kOAuthPagesKey,     kSmsGatewayKey})
            list.emplace_back(key);
        return list;
    }();
    return all;
}

void PAQISettings::setCurrent(const base::Value& settings) {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    auto dictionary = settings.dictionary();
    // Copied, so entries the caller later adds or removes do not reach the store. A value that is
    // not a dictionary clears all settings.
    s.settings = dictionary ? dictionary->copy() : base::Dictionary::create();
}

std::optional<std::string> PAQISettings::string(std::string_view key) {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    const auto* value = s.settings->find(key);
    // An empty text counts as unset, which lets stringOr and the host methods go on to their
    // fallback.
    if (!value || !value->string() || value->string()->empty())
        return std::nullopt;
    return *value->string();
}

std::string PAQISettings::stringOr(std::string_view key, std::string_view fallback) {
    auto value = string(key);
    return value ? *value : std::string(fallback);
}

std::string PAQISettings::passportHost(int environment) {
    // The inner call takes the last line of this method, so the recursion is one level deep.
    // Environment 3 without its own server thus gets that of environment 1.
    if (environment == 2 || environment == 3)
        return hostSetting(kServerKey, environment, passportHost(1));
    return hostSetting(kServerKey, 1, kDefaultServer);
}

std::string PAQISettings::pageHost(int environment) {
    return hostSetting(kPageServerKey, environment, passportHost(environment));
}

std::string PAQISettings::openApiHost(int environment) {
    return hostSetting(kOpenApiServerKey, environment, passportHost(environment));
}

std::string PAQISettings::configHost(int environment) {
    return hostSetting(kConfigServerKey, environment, passportHost(environment));
}

std::string PAQISettings::portraitHost() {
    return hostSetting(kPortraitServerKey, 1, passportHost(1));
}

std::string PAQISettings::logHost() {
    return hostSetting(kLogServerKey, 1, passportHost(1));
}

std::vector<std::string> PAQISettings::serverAddresses() {
    std::vector<std::string> addresses;
    std::string text = stringOr(kServerAddressesKey, "");
    size_t start = 0;
    // Start may equal the size after a trailing comma; substr is still valid there and gives an
    // empty piece, which is dropped. "a, ,b," yields a and b.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        auto piece = base::trim(
            std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!piece.empty())
            addresses.push_back(piece);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return addresses;
}

std::string PAQISettings::cookieDomain() {
    std::string domain = base::lowercase(stringOr(kCookieDomainKey, kDefaultCookieDomain));
    // A domain set as "Example.com" comes out as ".example.com".
    return domain.starts_with('.') ? domain : "." + domain;
}

// Plain HTTP is allowed just for a server that the settings themselves name with http. Scheme,
// host and port must match, while the path is ignored: a setting with port 8080 does not admit
// port 8081 on the same host.
bool PAQISettings::allowsPlainHttp(std::string_view url) {
    auto target = base::Url::parse(url);
    if (!target || base::lowercase(target->scheme()) != "http")
        return false;
    auto& s = store();
    std::lock_guard lock(s.mutex);
    // Walks the stored entries under the lock instead of asking the host methods, so the servers
    // of all environments count, not only those of the one in use.
    for (const auto& [key, value] : *s.settings) {
        const auto* text = value.string();
        if (!text || !key.starts_with("passport"))
            continue;
        auto server = base::Url::parse(origin(*text));
        if (server && base::lowercase(server->scheme()) == "http" &&
            base::lowercase(server->host()) == base::lowercase(target->host()) && server->port() == target->port())
            return true;
    }
    return false;
}

PAQISettings::Application PAQISettings::application() {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    return s.application;
}

void PAQISettings::setApplication(Application application) {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    s.application = std::move(application);
}

std::shared_ptr<net::HttpClient> PAQISettings::httpClient() {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    // A client given to setHttpClient takes precedence. The shared one is wrapped with a deleter
    // that does nothing, because the pointer does not own it.
    if (s.client)
        return s.client;
    // The process's client is never destroyed.
    return std::shared_ptr<net::HttpClient>(&net::HttpClient::shared(), [](net::HttpClient*) {});
}

void PAQISettings::setHttpClient(std::shared_ptr<net::HttpClient> client) {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    // Callers that already hold the earlier client keep it alive through their own pointer;
    // passing null brings the shared client back.
    s.client = std::move(client);
}

void PAQISettings::resetForTesting() {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    s.settings = base::Dictionary::create();
    s.application = Application{};
    s.client.reset();
}
