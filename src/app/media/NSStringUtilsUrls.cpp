/*
 * Builds picture addresses through ZQCImageService and adds client parameters to the service's own
 * pages. The picture functions pass on a missing address as nullopt, and those with forum or
 * client values append them as text to the address they got. appendCommParamForUrl takes another
 * way: it checks the host first, then collects its values in a dictionary. Client and channel
 * values come from the shared ZQCSyncSettings, which imageUrl may also write to.
 */
#include "app/media/NSStringUtilsUrls.h"

#include "app/database/NSStringUtilsDevice.h"
#include "app/network/NSStringUtilsNetType.h"
#include "app/utils/NSStringUtils.h"

#include "app/media/ZQCImageService.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/settings/ZQCSyncSettings.h"

#include "mxp/core/MXPExtensionQuery.h"
#include "mxp/core/MXPExtensionString.h"
#include "mxp/ui/Hardware.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"
#include "platform/ui/view/Screen.h"

namespace NSStringUtils {

namespace {

constexpr int32_t kLaunchWidth = 640;
constexpr int32_t kLaunchHeight = 1800;
constexpr int32_t kLaunchQuality = 100;

// "&key=value" with the value escaped on its own, so no value can end the
// parameter or add another.
void appendParameter(std::string& url, std::string_view key, std::string_view value) {
    // Each pair begins with '&', so the address must already have a query. The key is written as
    // it stands and must need no escaping; a value "a&b" becomes "a%26b".
    url += '&';
    url += key;
    url += '=';
    url += MXPExtension::URLEncoding(value);
}

bool hasImageProxyPrefix(std::string_view url) {
    return url.find(ZQCImageService::imageProxyPrefix()) != std::string_view::npos;
}

std::string forumParameters(const std::optional<std::string>& fname, const std::optional<std::string>& fid,
                            const std::optional<std::string>& tid) {
    // Missing values become empty parameters, so the three keys appear each time in the same
    // order: fid "7" alone gives "&fid=7&fname=&tid=".
    std::string text;
    appendParameter(text, "fid", fid.value_or(""));
    appendParameter(text, "fname", fname.value_or(""));
    appendParameter(text, "tid", tid.value_or(""));
    return text;
}

} // namespace

std::optional<std::string> launchImageUrl(const std::optional<std::string>& url) {
    if (!url || url->empty())
        return std::nullopt;
    return ZQCImageService::sharedInstance()->getImageServiceUrl(url, kLaunchWidth, kLaunchHeight, kLaunchQuality, 0);
}

std::optional<std::string> imageUrl(const std::optional<std::string>& url, int32_t width, int32_t height) {
    auto proxied = ZQCImageService::sharedInstance()->getImageServiceUrl(url, width, height);
    if (!proxied)
        return std::nullopt;
    // The session ticket is left out: the image proxy reads it from its cookie.
    std::string text = std::move(*proxied);
    const auto& settings = ZQCSyncSettings::getInstance();
    // The fallback "0" is stored in the settings and not just used here, so later readers of
    // client_id see it too.
    if (!settings->client_id || settings->client_id->empty())
        settings->client_id = "0";
    appendParameter(text, "_client_id", *settings->client_id);
    appendParameter(text, "_client_type", "1");
    appendParameter(text, "_client_version", kZQCAppVersion);
    // An unknown network type leaves its parameter out, whereas a missing digest or channel below
    // is sent as an empty value.
    if (auto netType = netTypeForReport())
        appendParameter(text, "net_type", *netType);
    appendParameter(text, "_phone_imei", md5(macaddress()).value_or(""));
    appendParameter(text, "from", settings->getChannelID().value_or(""));
    text += "&&first_gif=1&imgtype=0";
    appendParameter(text, "subapp_type", "ipad");
    return text;
}

std::optional<std::string> changeUrl(const std::optional<std::string>& url) {
    if (!url)
        return std::nullopt;
    // An address already on the proxy is not wrapped a second time; it only gets the image type.
    if (hasImageProxyPrefix(*url))
        return *url + "&imgtype=0";
    return ZQCImageService::sharedInstance()->getImageServiceUrl(url);
}

std::optional<std::string> changeUrl(const std::optional<std::string>& url, const std::optional<std::string>& fname,
                                     const std::optional<std::string>& fid, const std::optional<std::string>& tid) {
    if (!url)
        return std::nullopt;
    // An address already on the proxy keeps its own parameters and gets the
    // forum's, as a new one does.
    auto base = hasImageProxyPrefix(*url) ? url : ZQCImageService::sharedInstance()->getImageServiceUrl(url);
    if (!base)
        return std::nullopt;
    return *base + forumParameters(fname, fid, tid);
}

std::optional<std::string> changeUrlHasGif(const std::optional<std::string>& url,
                                           const std::optional<std::string>& fname,
                                           const std::optional<std::string>& fid,
                                           const std::optional<std::string>& tid) {
    // The image type comes after the forum's parameters, so the text ends like
    // "&fid=7&fname=&tid=&imgtype=0".
    auto changed = changeUrl(url, fname, fid, tid);
    if (!changed)
        return std::nullopt;
    return *changed + "&imgtype=0";
}

// Hosts must be equal as a whole, so a subdomain does not count, while scheme, port and path play
// no part. If either address fails to parse, or the given one has no host, the answer is false.
bool isZequaHost(std::string_view url) {
    auto parsed = base::Url::parse(url);
    auto server = base::Url::parse(ZQCServerConfig::forumServer());
    if (!parsed || !server || parsed->host().empty())
        return false;
    return base::lowercase(parsed->host()) == base::lowercase(server->host());
}

// An address on another host comes back unchanged, so the device's values are added only for the
// forum server's host.
std::string appendCommParamForUrl(const std::string& url) {
    if (!isZequaHost(url))
        return url;
    auto params = base::Dictionary::create();
    params->set("_os_version", ui::Screen::main().profile().systemVersion);
    params->set("brand", Hardware::familyString());
    params->set("brand_type", Hardware::zqcPlatformString());
    if (const auto& channel = ZQCSyncSettings::getInstance()->getChannelID())
        params->set("from", *channel);
    if (auto netType = netTypeForReport())
        params->set("net_type", *netType);
    auto digest = md5(macaddress()).value_or("");
    // One digest serves both keys. Without it cuid falls back to the default GUID and _phone_imei
    // is left out; with neither, both are missing.
    if (!digest.empty()) {
        params->set("cuid", digest);
        params->set("_phone_imei", digest);
    } else if (auto guid = defaultGuid()) {
        params->set("cuid", *guid);
    }
    return MXPExtension::urlByAppendingDict(url, params);
}

} // namespace NSStringUtils
