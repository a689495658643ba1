#pragma once

#include "platform/net/HttpCookie.h"

#include <optional>
#include <string>
#include <string_view>

// The address rules of the in-app web pages, as plain functions.
namespace ZQCWebNavigation {

inline constexpr const char* kClientVersionKey = "_client_version";
inline constexpr const char* kBridgeScheme = "zqjsbridge";

// What the address of a pushed page says about how it is shown: the
// orientation and full-screen flags count only on game addresses.
struct PageFlags {
    bool isGame = false;
    bool landscape = false;
    bool fullScreen = false;
};
PageFlags pageFlagsOf(std::string_view address);

// The address wrapped into the server's URL-check page: the synchronised
// prefix, or the forum web host's default prefix when the settings give
// none. An empty prefix, or an address already starting with it, gives the
// address itself with only characters a URL cannot hold escaped.
std::string checkUrl(std::string_view address);
std::string checkUrl(std::string_view address, const std::optional<std::string>& prefix);

// Whether the query has an item named "_client_version" ("name=value" items
// only).
bool checkClientVersionExist(std::string_view address);

// The address with "_client_version" added to its query, before any
// fragment; a game-centre redirect also gets it behind an escaped "&" for
// the address it redirects to.
std::string addingClientVersion(std::string_view address);

// A ticket or token cookie for the service's pages: it lives only as long as
// the process, is sent over https only and is hidden from page scripts.
net::HttpCookie secureSessionCookie(std::string name, std::string value, std::string domain);

// The address with every character a query value cannot hold escaped, for
// outside text (a telephone number, a search word) put into a URL.
std::string queryComponent(std::string_view text);

} // namespace ZQCWebNavigation
