/*
 * Tracks which cookies in the shared store were put there as tickets, so that they can be listed
 * or removed without touching others. Setting a cookie records its name, domain and path; removal
 * and listing go by that record. After registerObservers(), an account change empties both.
 */
#include "app/uifoundation/ZQCWebSessionCookies.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/uifoundation/ZQCWebNavigation.h"

#include "platform/base/NotificationCenter.h"
#include "platform/net/CookieStore.h"

#include <algorithm>

namespace ZQCWebSessionCookies {

namespace {

struct StoredCookie {
    std::string name;
    std::string domain;
    std::string path;
    bool operator==(const StoredCookie&) const = default;
};

// Created on first use and not destroyed at exit, so late callers still find it.
std::vector<StoredCookie>& stored() {
    static auto* cookies = new std::vector<StoredCookie>();
    return *cookies;
}

} // namespace

void setTicketCookie(const std::string& name, const std::string& value, const std::string& domain) {
    if (name.empty() || value.empty() || domain.empty())
        return;
    auto cookie = ZQCWebNavigation::secureSessionCookie(name, value, domain);
    // Taken from the finished cookie, whose domain has been normalised, and before the move
    // empties it. A raw domain would not match at removal.
    StoredCookie key{cookie.name, cookie.domain, cookie.path};
    net::CookieStore::shared().setCookie(std::move(cookie));
    // Setting the same ticket again replaces its value but keeps one record.
    if (std::find(stored().begin(), stored().end(), key) == stored().end())
        stored().push_back(std::move(key));
}

void removeAll() {
    for (const auto& cookie : stored())
        net::CookieStore::shared().deleteCookie(cookie.name, cookie.domain, cookie.path);
    stored().clear();
}

std::vector<net::HttpCookie> current() {
    std::vector<net::HttpCookie> found;
    for (const auto& cookie : net::CookieStore::shared().allCookies()) {
        StoredCookie key{cookie.name, cookie.domain, cookie.path};
        if (std::find(stored().begin(), stored().end(), key) != stored().end())
            found.push_back(cookie);
    }
    return found;
}

void registerObservers() {
    static auto* token = new std::shared_ptr<base::ObserverToken>();
    // A second call keeps the first observer instead of adding another.
    if (*token)
        return;
    *token = base::NotificationCenter::defaultCenter().addObserver(
        ZQCAccountSettings::kAccountInfoUpdateNotification, nullptr, [](const base::Notification&) { removeAll(); });
}

} // namespace ZQCWebSessionCookies
