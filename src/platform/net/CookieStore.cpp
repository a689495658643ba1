/*
 * Keeps cookies in one vector under a mutex, with at most one for each name, domain and path.
 * Header values are parsed and go through setCookie(), which adds, replaces or removes; reads
 * first drop what has expired and then return copies. The generation number moves under the same
 * mutex but is read without it, so a caller can check cheaply whether an earlier result still
 * holds.
 */
#include "platform/net/CookieStore.h"

#include "platform/base/Clock.h"

#include <algorithm>

namespace net {

namespace {

bool sameIdentity(const HttpCookie& a, const HttpCookie& b) {
    return a.name == b.name && a.domain == b.domain && a.path == b.path;
}

} // namespace

CookieStore& CookieStore::shared() {
    static CookieStore store;
    return store;
}

bool CookieStore::setCookieFromHeader(std::string_view header, const base::Url& url) {
    auto cookie = HttpCookie::parseSetCookie(header, url, base::Clock::current().now());
    if (!cookie)
        return false;
    setCookie(std::move(*cookie));
    // True means the header was accepted, not that a cookie is now stored: an expired one has just
    // removed its match.
    return true;
}

void CookieStore::setCookie(HttpCookie cookie) {
    std::lock_guard lock(mutex_);
    // Moved before the change but inside the lock: whoever sees the new number and then asks for
    // cookies waits for the mutex and gets the changed list. It moves even if nothing turns out to
    // differ.
    generation_.fetch_add(1, std::memory_order_release);
    auto existing = std::find_if(cookies_.begin(), cookies_.end(),
                                 [&](const HttpCookie& stored) { return sameIdentity(stored, cookie); });
    if (cookie.isExpired(base::Clock::current().now())) {
        if (existing != cookies_.end())
            cookies_.erase(existing);
        return;
    }
    if (existing != cookies_.end()) {
        // Keeping the creation time holds the cookie's place in the order of cookiesForUrl() when
        // its value is renewed.
        cookie.created = existing->created;
        *existing = std::move(cookie);
    } else {
        cookies_.push_back(std::move(cookie));
    }
}

std::vector<HttpCookie> CookieStore::cookiesForUrl(const base::Url& url) const {
    std::lock_guard lock(mutex_);
    removeExpiredLocked();
    std::vector<HttpCookie> found;
    std::copy_if(cookies_.begin(), cookies_.end(), std::back_inserter(found),
                 [&](const HttpCookie& cookie) { return cookie.matches(url); });
    std::stable_sort(found.begin(), found.end(), [](const HttpCookie& a, const HttpCookie& b) {
        // A cookie for "/account" comes before one for "/", being eight characters against one.
        // Equal lengths fall back to age, and equal ages keep their stored order.
        if (a.path.size() != b.path.size())
            return a.path.size() > b.path.size();
        return a.created < b.created;
    });
    return found;
}

std::vector<HttpCookie> CookieStore::allCookies() const {
    std::lock_guard lock(mutex_);
    removeExpiredLocked();
    return cookies_;
}

void CookieStore::deleteCookie(std::string_view name, std::string_view domain, std::string_view path) {
    std::lock_guard lock(mutex_);
    generation_.fetch_add(1, std::memory_order_release);
    std::erase_if(cookies_, [&](const HttpCookie& cookie) {
        return cookie.name == name && cookie.domain == domain && cookie.path == path;
    });
}

void CookieStore::clear() {
    std::lock_guard lock(mutex_);
    generation_.fetch_add(1, std::memory_order_release);
    cookies_.clear();
}

std::string CookieStore::headerValue(const std::vector<HttpCookie>& cookies) {
    std::string header;
    for (const auto& cookie : cookies) {
        if (!cookie.isSendable())
            continue;
        // Tested on the text so far, not on the position, so a skipped first cookie leaves no
        // leading separator. With none sendable the result is empty.
        if (!header.empty())
            header += "; ";
        header += cookie.name + "=" + cookie.value;
    }
    return header;
}

void CookieStore::removeExpiredLocked() const {
    const auto now = base::Clock::current().now();
    // The caller must hold mutex_, which cannot be locked twice by one thread. The number moves
    // just when something was removed, so ordinary reads leave earlier results valid.
    if (std::erase_if(cookies_, [&](const HttpCookie& cookie) { return cookie.isExpired(now); }) > 0)
        generation_.fetch_add(1, std::memory_order_release);
}

} // namespace net
