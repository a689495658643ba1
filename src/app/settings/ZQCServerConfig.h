#pragma once

#include "platform/base/Value.h"

#include <optional>
#include <string>

// The deployment settings of the forum service: server addresses, the
// request signature suffix and the cookie domain. The host installs them
// from its settings file at start-up; the values include secrets, so nothing
// here prints or logs them.
class ZQCServerConfig {
public:
    // Keys of the settings object.
    static constexpr const char* kForumServerKey = "forumServer";
    static constexpr const char* kImServerKey = "imServer";
    static constexpr const char* kPortraitServerKey = "portraitServer";
    static constexpr const char* kSignSuffixKey = "signSuffix";
    static constexpr const char* kCookieDomainKey = "cookieDomain";

    // Installs a settings object (a dictionary; anything else clears them).
    static void setCurrent(const base::Value& settings);

    // The forum-API server address; a built-in https address without one.
    static std::string forumServer();
    // The portrait image server address.
    static std::string portraitServer();
    // The 14-character suffix of the request signature; nothing when unset.
    static std::optional<std::string> signSuffix();
    // The domain of the service's cookies; the forum server's host without one.
    static std::string cookieDomain();
    // Any other text setting.
    static std::optional<std::string> string(const std::string& key);
};
