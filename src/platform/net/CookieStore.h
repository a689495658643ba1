#pragma once

#include "platform/net/HttpCookie.h"

#include "platform/base/Url.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// The process's cookies, shared by the HTTP client and the web views.
//
// Safe from any thread. Cookies live in memory for the life of the process;
// expiry is read from base::Clock, so expired cookies vanish as the clock
// moves. Values are secrets (session tickets): nothing here logs them.
class CookieStore {
public:
    static CookieStore& shared();

    // Stores the cookie of one Set-Cookie header value received from `url`.
    // A cookie already expired removes the stored one of the same name,
    // domain and path. False when the header was refused.
    bool setCookieFromHeader(std::string_view header, const base::Url& url);
    // Stores `cookie` as given, replacing the one of the same name, domain
    // and path (keeping its creation time).
    void setCookie(HttpCookie cookie);

    // The unexpired cookies a request to `url` carries, longer paths first,
    // then older first.
    std::vector<HttpCookie> cookiesForUrl(const base::Url& url) const;
    std::vector<HttpCookie> allCookies() const;

    void deleteCookie(std::string_view name, std::string_view domain, std::string_view path);
    void clear();

    // Moves on with every change to the stored cookies (expired ones dropped
    // included), so a Cookie header worked out earlier can tell it still holds.
    uint64_t generation() const { return generation_.load(std::memory_order_acquire); }

    // "a=1; b=2" for `cookies`, leaving out those that could break the header.
    static std::string headerValue(const std::vector<HttpCookie>& cookies);

private:
    void removeExpiredLocked() const;

    mutable std::mutex mutex_;
    mutable std::vector<HttpCookie> cookies_;
    mutable std::atomic<uint64_t> generation_{0};
};

} // namespace net
