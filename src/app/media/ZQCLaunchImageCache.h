#pragma once

#include "app/media/ZQCImageLoadDescription.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCSyncSettings;
class ZQCWebImageCache;

// Fetches the picture the application shows while it starts, through the
// image manager into a cache of its own ("ZQCLaunchImageCacheKey", pictures
// kept 15 days), and writes it as the launch picture file too. Two entries:
// the launch advert the settings sync names, and a list of launch pictures
// of which the one for the screen's height is taken. Bytes that do not
// decode as a picture do not count. A download that succeeded records the
// picture, its times and its version in the local configuration record;
// either way the holder (the settings sync, held weakly) is then told it is
// done. Main thread only.
class ZQCLaunchImageCache : public base::SharedRoot, public ZQCWebImageManagerDelegate {
public:
    // The loader's own image cache: its namespace, and the disk entry the
    // start-up of a new version clears.
    static constexpr const char* kCacheNameSpace = "ZQCLaunchImageCacheKey";
    static constexpr uint64_t kMaxCacheTime = 1296000;
    // Candidate types of the launch-picture list: ordinary screens, and
    // screens exactly 568 points high.
    static constexpr int32_t kOrdinaryScreenType = 1;
    static constexpr int32_t kTallPhoneType = 2;

    // The advert entry; times are seconds since 1970.
    static std::shared_ptr<ZQCLaunchImageCache> initWithUrl(std::string url, std::weak_ptr<ZQCSyncSettings> delegate,
                                                            double startTime, double endTime, double duration);
    // The launch-picture list entry: candidates {"type", "url"}.
    static std::shared_ptr<ZQCLaunchImageCache> initWithLauchImageDict(std::shared_ptr<base::Array> urlDict,
                                                                       std::weak_ptr<ZQCSyncSettings> delegate,
                                                                       std::optional<std::string> version,
                                                                       int64_t start, int64_t end);

    // With an address: marks the advert as not downloaded and fetches it;
    // without one the holder is told at once.
    void startDownloadADImage();
    // The first candidate of the wanted type with an address: marks the
    // launch picture as not downloaded and fetches it; with none the holder
    // is told at once.
    void startDownload();
    // Loads the address through the image manager into the loader's cache.
    void getCacheImage(const std::optional<std::string>& url, int32_t type);
    void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) override;

    // The loader's cache, opened on its namespace with its expiry.
    static std::shared_ptr<ZQCWebImageCache> openLaunchImageCache();
    // The key a picture of `url` is kept under: the address escaped as a URL.
    static std::string cacheKeyForAddress(const std::string& url);
    // The launch picture file the launch view reads.
    static std::optional<std::string> launchImageFilePath();

    const std::optional<std::string>& adUrl() const { return adUrl_; }
    double adStartTime() const { return adStartTime_; }
    double adEndTime() const { return adEndTime_; }
    double adDuration() const { return adDuration_; }
    int32_t adEnabled() const { return adEnabled_; }
    void setAdEnabled(int32_t enabled) { adEnabled_ = enabled; }
    const std::shared_ptr<base::Array>& iUrlDict() const { return iUrlDict_; }
    const std::optional<std::string>& iLaunchVersion() const { return iLaunchVersion_; }
    int64_t iStart() const { return iStart_; }
    int64_t iEnd() const { return iEnd_; }

private:
    ZQCLaunchImageCache() = default;

    void markNotDownloaded(bool advert);
    bool recordDownload(const ZQCImageLoadDescription& description);
    void tellDelegate();
    ZQCWebImageCache& launchImageCache();

    std::weak_ptr<ZQCSyncSettings> delegate_;
    std::optional<std::string> adUrl_;
    double adStartTime_ = 0;
    double adEndTime_ = 0;
    double adDuration_ = 0;
    int32_t adEnabled_ = 0;
    std::shared_ptr<base::Array> iUrlDict_;
    std::optional<std::string> iLaunchVersion_;
    int64_t iStart_ = 0;
    int64_t iEnd_ = 0;
    std::shared_ptr<ZQCWebImageCache> launchImageCache_;
};
