#pragma once

#include <string>
#include <vector>

namespace net {
struct HttpCookie;
}

// The ticket and token cookies the client gives the service's web pages
// ("NXUSS", and on passport pages "BIND_NXUSS", "PTOKEN", "STOKEN"). They
// live in the shared cookie store only for the session, over https only and
// out of reach of page scripts, and go when the user logs out or switches
// account. Main thread only.
namespace ZQCWebSessionCookies {

// Stores a ticket cookie for `domain` and remembers it for removal. An empty
// value or domain stores nothing.
void setTicketCookie(const std::string& name, const std::string& value, const std::string& domain);
// Removes every ticket cookie stored here.
void removeAll();
// The cookies stored here that the store still holds.
std::vector<net::HttpCookie> current();

// Removes the cookies whenever the current account changes (logout, switch).
void registerObservers();

} // namespace ZQCWebSessionCookies
