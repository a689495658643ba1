/*
 * Builds proxy addresses that carry a picture's own address as one escaped query value, followed
 * by size, quality and optional extras. The public builders differ in how they escape the source
 * and which values they fill in, and all end in proxyUrl, which joins the parts. Quality is worked
 * out from the network state and the notice settings on each call that does not pass its own, so
 * the same picture can get different addresses over time.
 */
#include "app/media/ZQCImageService.h"

#include "app/items/Content.h"

#include "app/network/ZQCReachabilityService.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/settings/ZQCSyncSettings.h"

#include "mxp/core/MXPExtensionString.h"

namespace {

constexpr int32_t kDefaultWidth = 640;
constexpr int32_t kDefaultHeight = 1800;
constexpr int32_t kFullQuality = 100;
constexpr int32_t kMobileQuality = 45;
constexpr int32_t kHighQualityShowPicType = 1;
constexpr int32_t kMobileNetStatus = 2;

} // namespace

std::string ZQCImageService::imageProxyPrefix() {
    return ZQCServerConfig::forumServer() + kImageProxyPath;
}

// The source is appended as it stands, so callers must have escaped it. For "a%26b", 100, 200, 45
// and 0 the prefix is followed by "a%26b&width=100&height=200&qulity=45&imgtype=0".
std::string ZQCImageService::proxyUrl(std::string_view escapedSource, int32_t width, int32_t height, int32_t quality,
                                      int32_t type) {
    std::string url = imageProxyPrefix();
    url += escapedSource;
    url += "&width=" + std::to_string(width);
    url += "&height=" + std::to_string(height);
    url += "&qulity=" + std::to_string(quality);
    if (type >= 0)
        url += "&imgtype=" + std::to_string(type);
    return url;
}

std::optional<std::string> ZQCImageService::getImageServiceUrl(const std::optional<std::string>& url, int32_t width,
                                                               int32_t height, int32_t quality, int32_t type) const {
    if (!url)
        return std::nullopt;
    // Escaped as a value, so the source's own "&" and "=" cannot add proxy
    // parameters.
    return proxyUrl(MXPExtension::URLEncoding(*url), width, height, quality, type);
}

std::optional<std::string> ZQCImageService::getImageServiceUrl(const std::optional<std::string>& url, int32_t width,
                                                               int32_t height) const {
    // Type 0 is not negative, so these addresses do carry "&imgtype=0".
    return getImageServiceUrl(url, width, height, imageQuality(), 0);
}

std::optional<std::string> ZQCImageService::getImageServiceUrl(const std::optional<std::string>& url) const {
    return getImageServiceUrl(url, kDefaultWidth, kDefaultHeight);
}

std::optional<std::string>
ZQCImageService::getImageServiceUrlWithGifFirstImage(const std::optional<std::string>& encodedUrl, int32_t width,
                                                     int32_t height) const {
    if (!encodedUrl)
        return std::nullopt;
    // Decoded and escaped again as one value: an address escaped only as a
    // URL would otherwise leave its "&" and "=" to the proxy's query.
    auto source = MXPExtension::URLDecoding(*encodedUrl).value_or(*encodedUrl);
    // A source of "a=1&b=2" goes in as "a%3D1%26b%3D2". Text that cannot be decoded is escaped as
    // it came. The type of -1 leaves "&imgtype=" out.
    return proxyUrl(MXPExtension::URLEncoding(source), width, height, imageQuality(), -1) + "&first_gif=1";
}

void ZQCImageService::install() {
    // The instance is looked up when an address is built, so the quality is that of the moment of
    // the call and not of start-up.
    Content::setImageServiceUrl([](const std::string& encodedUrl, int32_t width, int32_t height) {
        return sharedInstance()->getImageServiceUrlWithGifFirstImage(encodedUrl, width, height);
    });
}

int32_t ZQCImageService::imageQuality() const {
    // Any status other than the mobile one gets full quality, and the settings are not consulted.
    if (ZQCReachabilityService::sharedInstance()->netStatus() != kMobileNetStatus)
        return kFullQuality;
    const auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    // Settings that are not there count as not asking for high quality, which gives 45 on a mobile
    // network.
    return notice && notice->noticeShowPicType == kHighQualityShowPicType ? kFullQuality : kMobileQuality;
}
