#pragma once

#include <string>
#include <string_view>

// The service's web addresses that the in-app web pages need, from the
// server settings (ZQCServerConfig) with defaults under the service's own
// domain. Every host rule that decides whether a page may receive a ticket
// or drive native screens goes through isServiceHost().
namespace ZQCWebConfig {

inline constexpr const char* kWebHostKey = "webHost";
inline constexpr const char* kPassportServerKey = "passportServer";
inline constexpr const char* kShareIconUrlKey = "shareIconUrl";
inline constexpr const char* kProductIconUrlKey = "productIconUrl";
inline constexpr const char* kGameForumUrlKey = "gameForumUrl";
inline constexpr const char* kMobileHomeUrlKey = "mobileHomeUrl";
inline constexpr const char* kWebSearchUrlKey = "webSearchUrl";
inline constexpr const char* kAppStoreHostKey = "appStoreHost";
inline constexpr const char* kAppStoreIdKey = "appStoreId";

// The service's web domain ("zequa.com" style), lower case: the cookie
// domain of the server settings.
std::string webDomain();
// Whether `host` is the web domain itself or a name under it. Case is
// ignored; a host that merely contains the domain ("zequa.com.example.org",
// "evilzequa.com") is not one of the service's.
bool isServiceHost(std::string_view host);
// The same for the host of an absolute address; false for anything else.
bool isServiceUrl(std::string_view url);

// The forum web host (a host name) and its root address.
std::string webHost();
std::string forumWebUrl();
// The root address of the client's API host, sent as Referer.
std::string refererUrl();
// The default prefix of the URL-check page.
std::string checkUrlPrefix();
// The passport pages' host, lower case.
std::string passportHost();
std::string shareIconUrl();
std::string productIconUrl();
std::string gameForumUrl();
// The mobile home page; ends in "/".
std::string mobileHomeUrl();
// The web search page up to and including "word=".
std::string webSearchUrl();
std::string appStoreHost();
std::string appStoreId();

} // namespace ZQCWebConfig
