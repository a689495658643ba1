#include "platform/host/Settings.h"

#include "platform/base/FileManager.h"
#include "platform/base/Json.h"

#include <algorithm>
#include <string_view>

namespace host {

namespace {

base::Value& stored() {
    static base::Value settings = base::Value(base::Dictionary::create());
    return settings;
}

// The keys a settings file may hold: the server addresses and keys the
// layers above read.
constexpr const char* kSettingKeys[] = {"forumServer", "imServer", "passportServer", "portraitServer", "signSuffix",
                                        "cookieDomain", "proxyProbeUrl", "webHost",
                                        // web pages: icons, game forum, home, search and store pages
                                        "shareIconUrl", "productIconUrl", "gameForumUrl", "mobileHomeUrl",
                                        "webSearchUrl", "appStoreHost", "appStoreId",
                                        // the folder of the pasteboards the maker's applications share
                                        "pasteboardFolder",
                                        // the IM key salt, the hosts the IM address list may name, the ping host
                                        "imKeySalt", "imHostAllowList", "imPingHost",
                                        // the key of shares from other applications
                                        "shareKey"};
// The passport library's: its hosts per environment, keys and certificates.
constexpr const char* kPassportSettingKeys[] = {
    "passportDevServer",       "passportQaServer",        "passportPageServer",       "passportDevPageServer",
    "passportQaPageServer",    "passportOpenApiServer",   "passportDevOpenApiServer", "passportQaOpenApiServer",
    "passportConfigServer",    "passportDevConfigServer", "passportQaConfigServer",   "passportPortraitServer",
    "passportLogServer",       "passportServerAddresses", "passportAppKey",           "passportDeviceIdKey",
    "passportPackageSign",     "passportDeviceInfoKey",   "passportVoiceKey",         "passportShareKey",
    "passportShareIv",         "passportTeamId",          "passportLoginCert",        "passportActionCert",
    "passportCertFingerprint", "passportSmsNumber",       "passportCookieDomain",     "passportHomeUrl",
    "passportWeiXinAppId",     "passportWeiXinScope",     "passportWeiXinScheme",     "passportOAuthPages",
    "passportSmsGateway"};
constexpr const char* kSignSuffixKey = "signSuffix";

bool isKnownKey(std::string_view key) {
    auto named = [key](const char* known) { return key == known; };
    return std::any_of(std::begin(kSettingKeys), std::end(kSettingKeys), named) ||
           std::any_of(std::begin(kPassportSettingKeys), std::end(kPassportSettingKeys), named);
}

base::Error invalidSetting(const std::filesystem::path& path, const std::string& key, const char* problem) {
    return base::Error::make(base::Error::kCorrupt, "settings file " + path.string() + ": \"" + key + "\" " + problem);
}

} // namespace

const base::Value& Settings::current() {
    return stored();
}

void Settings::setCurrent(base::Value settings) {
    stored() = std::move(settings);
}

base::Result<base::Value> Settings::read(const std::filesystem::path& path) {
    BASE_TRY_ASSIGN(auto bytes, base::FileManager::readFile(path, kMaxFileSize));
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    base::Value settings = base::Json::parse(text);
    if (settings.isNothing())
        return base::Error::make(base::Error::kCorrupt, "settings file " + path.string() + " is not JSON: " +
                                                            base::Json::syntaxError(text).value_or("unreadable"));
    if (!settings.isDictionary())
        return base::Error::make(base::Error::kCorrupt, "settings file " + path.string() + " is not a JSON object");
    for (const auto& [key, value] : *settings.dictionary()) {
        if (!isKnownKey(key))
            return invalidSetting(path, key, "is not a setting of this client");
        if (!value.isString())
            return invalidSetting(path, key, "must be a text");
    }
    return settings;
}

std::vector<std::string> Settings::warnings(const base::Value& settings) {
    std::vector<std::string> found;
    auto dictionary = settings.dictionary();
    const auto* suffix = dictionary ? dictionary->find(kSignSuffixKey) : nullptr;
    if (!suffix || !suffix->string() || suffix->string()->empty())
        found.push_back(std::string("the settings give no ") + kSignSuffixKey +
                        ": the server will refuse the client's signed calls");
    return found;
}

base::Status Settings::load(const std::filesystem::path& path) {
    BASE_TRY_ASSIGN(auto settings, read(path));
    setCurrent(std::move(settings));
    return {};
}

void Settings::resetForTesting() {
    setCurrent(base::Value(base::Dictionary::create()));
}

} // namespace host
