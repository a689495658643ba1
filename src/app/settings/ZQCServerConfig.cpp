/*
 * Keeps the installed settings in one process-wide dictionary behind a mutex. Installing replaces
 * it whole; the getters go through one text lookup and fall back to built-in servers or, for the
 * cookie domain, to the forum server's host.
 */
#include "app/settings/ZQCServerConfig.h"

#include "platform/base/Url.h"

#include <mutex>

namespace {

constexpr const char* kDefaultForumServer = "https://c.zequa.com";
constexpr const char* kDefaultPortraitServer = "https://p.zequa.com";

struct Store {
    std::mutex mutex;
    std::shared_ptr<base::Dictionary> settings = base::Dictionary::create();
};

Store& store() {
    // Never deleted, so calls made during process exit still find it.
    static auto* s = new Store();
    return *s;
}

} // namespace

void ZQCServerConfig::setCurrent(const base::Value& settings) {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    auto dictionary = settings.dictionary();
    // Storing the copy keeps later changes to the caller's dictionary out of the store.
    const base::Value copied = settings.copy();
    s.settings = dictionary ? copied.dictionary() : base::Dictionary::create();
}

std::optional<std::string> ZQCServerConfig::string(const std::string& key) {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    const auto* value = s.settings->find(key);
    if (!value || !value->string())
        return std::nullopt;
    // Copied out under the lock, as a later setCurrent may free the dictionary.
    return *value->string();
}

std::string ZQCServerConfig::forumServer() {
    return string(kForumServerKey).value_or(kDefaultForumServer);
}

std::string ZQCServerConfig::portraitServer() {
    return string(kPortraitServerKey).value_or(kDefaultPortraitServer);
}

std::optional<std::string> ZQCServerConfig::signSuffix() {
    return string(kSignSuffixKey);
}

std::string ZQCServerConfig::cookieDomain() {
    // Each lookup takes the lock itself; holding it here as well would deadlock.
    if (auto domain = string(kCookieDomainKey))
        return *domain;
    auto url = base::Url::parse(forumServer());
    return url ? url->host() : std::string();
}
