#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {
class HttpClient;
}

// The passport's deployment: the service's hosts per environment, the
// application's keys and certificates, and what the library needs to know of
// the application that hosts it. The start-up root installs them from the
// host's settings file; the values include secrets, so nothing here prints or
// logs them.
//
// Hosts are origins ("https://passport.example.com", "http://127.0.0.1:8080"
// for the sandbox). Plain http is used only for a host a setting names with
// "http://"; the built-in hosts are https.
class PAQISettings {
public:
    // Hosts of the online environment; the development (Dev) and quality
    // test (Qa) environments have keys of their own ("passportDevServer", ...).
    static constexpr const char* kServerKey = "passportServer";
    static constexpr const char* kPageServerKey = "passportPageServer";
    static constexpr const char* kOpenApiServerKey = "passportOpenApiServer";
    static constexpr const char* kConfigServerKey = "passportConfigServer";
    static constexpr const char* kPortraitServerKey = "passportPortraitServer";
    static constexpr const char* kLogServerKey = "passportLogServer";
    // The three addresses the online service is also reached at, joined by
    // commas; only the connection moves there, never the host name.
    static constexpr const char* kServerAddressesKey = "passportServerAddresses";
    // The application key mixed into request signatures.
    static constexpr const char* kAppKeyKey = "passportAppKey";
    static constexpr const char* kDeviceIdKeyKey = "passportDeviceIdKey";
    static constexpr const char* kPackageSignKey = "passportPackageSign";
    static constexpr const char* kDeviceInfoKeyKey = "passportDeviceInfoKey";
    static constexpr const char* kVoiceKeyKey = "passportVoiceKey";
    // The key and vector of the login records shared with the maker's other
    // applications, and the team their shared access group is named after.
    static constexpr const char* kShareKeyKey = "passportShareKey";
    static constexpr const char* kShareIvKey = "passportShareIv";
    static constexpr const char* kTeamIdKey = "passportTeamId";
    // Base64 DER of the certificate credentials are encrypted with, and of
    // the one the saved relogin password is; the SHA-256 (hexadecimal) the
    // downloaded login certificate must have.
    static constexpr const char* kLoginCertKey = "passportLoginCert";
    static constexpr const char* kActionCertKey = "passportActionCert";
    static constexpr const char* kCertFingerprintKey = "passportCertFingerprint";
    static constexpr const char* kSmsNumberKey = "passportSmsNumber";
    // Where composed text messages go (the sandbox passport's gateway): this
    // platform sends none itself. Without it the composer says it cannot.
    static constexpr const char* kSmsGatewayKey = "passportSmsGateway";
    static constexpr const char* kCookieDomainKey = "passportCookieDomain";
    static constexpr const char* kHomeUrlKey = "passportHomeUrl";
    static constexpr const char* kMobileHomeKey = "mobileHomeUrl";
    static constexpr const char* kWeiXinAppIdKey = "passportWeiXinAppId";
    static constexpr const char* kWeiXinScopeKey = "passportWeiXinScope";
    static constexpr const char* kWeiXinSchemeKey = "passportWeiXinScheme";
    // The outside sign-in pages that never enter a passport view's page
    // stack, separated by blanks.
    static constexpr const char* kOAuthPagesKey = "passportOAuthPages";

    // Every key above and the environment variants: the host's settings file
    // may hold them.
    static const std::vector<std::string>& keys();

    // Installs a settings object (a dictionary; anything else clears them).
    static void setCurrent(const base::Value& settings);
    // A non-empty text setting.
    static std::optional<std::string> string(std::string_view key);
    static std::string stringOr(std::string_view key, std::string_view fallback);

    // The origin of a host role in an environment (1 online, 2 development
    // test, 3 quality test; others read as online), without a final "/".
    static std::string passportHost(int environment);
    static std::string pageHost(int environment);
    static std::string openApiHost(int environment);
    static std::string configHost(int environment);
    static std::string portraitHost();
    static std::string logHost();
    static std::vector<std::string> serverAddresses();
    // The maker's account cookie domain, with its leading dot.
    static std::string cookieDomain();

    // Whether `url` may go over plain http: only when it is on a host a
    // setting names with "http://".
    static bool allowsPlainHttp(std::string_view url);

    // What the library reads of the application that hosts it.
    struct Application {
        std::string bundleIdentifier = "com.zequa.hd";
        std::string shortVersion;
        // The folder of the library's resources (style sheet, pictures,
        // built-in pages); empty: none.
        std::string resourceFolder;
    };
    static Application application();
    static void setApplication(Application application);

    // The client the library's requests go through; the process's unless set.
    static std::shared_ptr<net::HttpClient> httpClient();
    static void setHttpClient(std::shared_ptr<net::HttpClient> client);

    static void resetForTesting();
};
