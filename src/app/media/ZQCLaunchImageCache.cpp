/*
 * Loads a start-up picture, writes it to one file as PNG and notes the outcome in the
 * configuration record. Both entries first mark their picture as not downloaded and then call
 * getCacheImage, whose load comes back through loadFinish. There recordDownload decodes, writes
 * the file and updates the record, in that order. Whether adUrl_ is set tells an advert loader
 * from a launch-picture loader. The holder is told at the end of a load, or at once when there is
 * no address to load.
 */
#include "app/media/ZQCLaunchImageCache.h"

#include "app/database/ZQCDBService.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/utils/NSStringUtils.h"
#include "app/utils/ZQCWindowSize.h"

#include "mxp/core/MXPExtensionString.h"
#include "mxp/core/MXPLog.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/FileManager.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/view/Screen.h"

namespace {

constexpr double kTallPhoneHeight = 568;

// The candidate's address when it is of `type`.
std::optional<std::string> candidateUrl(const base::Value& entry, int32_t type) {
    // Gives nothing when the entry is not a dictionary, has another type, or its url is missing,
    // not a string or empty.
    auto candidate = entry.dictionary();
    if (!candidate || NSStringUtils::getIntValue(candidate->get("type")) != type)
        return std::nullopt;
    const base::Value url = candidate->get("url");
    return url.string() && !url.string()->empty() ? std::optional<std::string>(*url.string()) : std::nullopt;
}

// The picture a finished load brought, when its bytes decode as one.
std::shared_ptr<const ui::Image> decodedPicture(const ZQCImageLoadDescription& description) {
    const auto& record = description.imageData;
    if (!record)
        return nullptr;
    // A picture that is already decoded is used as it is; the raw bytes are decoded only without
    // one.
    if (record->image())
        return record->image();
    const auto& bytes = record->data();
    return bytes ? ZQCImageData::getImageFromData(*bytes) : nullptr;
}

} // namespace

std::shared_ptr<ZQCLaunchImageCache> ZQCLaunchImageCache::initWithUrl(std::string url,
                                                                      std::weak_ptr<ZQCSyncSettings> delegate,
                                                                      double startTime, double endTime,
                                                                      double duration) {
    std::shared_ptr<ZQCLaunchImageCache> cache(new ZQCLaunchImageCache());
    // Setting adUrl_ makes this an advert loader, whose cached picture loadFinish keeps after a
    // success. iUrlDict_ stays null, so startDownload would only tell the holder.
    cache->adUrl_ = std::move(url);
    cache->delegate_ = std::move(delegate);
    cache->adStartTime_ = startTime;
    cache->adEndTime_ = endTime;
    cache->adDuration_ = duration;
    return cache;
}

std::shared_ptr<ZQCLaunchImageCache>
ZQCLaunchImageCache::initWithLauchImageDict(std::shared_ptr<base::Array> urlDict,
                                            std::weak_ptr<ZQCSyncSettings> delegate, std::optional<std::string> version,
                                            int64_t start, int64_t end) {
    std::shared_ptr<ZQCLaunchImageCache> cache(new ZQCLaunchImageCache());
    // adUrl_ stays unset here, and loadFinish relies on that to drop the cached copy once the file
    // is written.
    cache->iUrlDict_ = std::move(urlDict);
    cache->delegate_ = std::move(delegate);
    cache->iLaunchVersion_ = std::move(version);
    cache->iStart_ = start;
    cache->iEnd_ = end;
    return cache;
}

std::shared_ptr<ZQCWebImageCache> ZQCLaunchImageCache::openLaunchImageCache() {
    auto cache = ZQCWebImageCache::initWithNameSpace(kCacheNameSpace);
    cache->setMaxCacheTime(kMaxCacheTime);
    return cache;
}

ZQCWebImageCache& ZQCLaunchImageCache::launchImageCache() {
    // Opened on first use and then kept, so loading and removing work on the same cache object.
    if (!launchImageCache_)
        launchImageCache_ = openLaunchImageCache();
    return *launchImageCache_;
}

std::string ZQCLaunchImageCache::cacheKeyForAddress(const std::string& url) {
    return MXPExtension::UTF8Encoding(url);
}

std::optional<std::string> ZQCLaunchImageCache::launchImageFilePath() {
    // The name is fixed, so adverts and launch pictures share one file and a later download
    // replaces the earlier picture.
    auto name = NSStringUtils::convertUrlToPathWithUrl(std::string("launchImage"));
    return name ? NSStringUtils::launchPath(*name) : std::nullopt;
}

void ZQCLaunchImageCache::startDownloadADImage() {
    if (!adUrl_ || adUrl_->empty()) {
        tellDelegate();
        return;
    }
    // Marked before the load starts, so a load that fails or is cut short leaves the record saying
    // "not downloaded". Only recordDownload sets the flag back.
    markNotDownloaded(true);
    getCacheImage(adUrl_, 0);
}

void ZQCLaunchImageCache::startDownload() {
    if (!iUrlDict_ || iUrlDict_->empty()) {
        tellDelegate();
        return;
    }
    // On platform types 2 and 3 the height comes from the application's window, elsewhere from the
    // main screen.
    const double height = Hardware::zqcPlatformType() == 2 || Hardware::zqcPlatformType() == 3
                              ? static_cast<double>(getZQCWindowHeight())
                              : ui::Screen::main().bounds().size.height;
    // The match is exact: a height of 568 wants type 2, while 567 or 667 wants type 1.
    const int32_t wanted = height == kTallPhoneHeight ? kTallPhoneType : kOrdinaryScreenType;
    // Only the first candidate of the wanted type counts.
    std::optional<std::string> url;
    // The search ends at the first entry of the wanted type even if its address is unusable. With
    // type 2 wanted, a type 2 entry with an empty url followed by a good type 2 entry yields no
    // address, and the holder is told at once.
    for (const auto& entry : *iUrlDict_) {
        auto candidate = entry.dictionary();
        if (candidate && NSStringUtils::getIntValue(candidate->get("type")) == wanted) {
            url = candidateUrl(entry, wanted);
            break;
        }
    }
    if (!url) {
        tellDelegate();
        return;
    }
    markNotDownloaded(false);
    getCacheImage(url, wanted);
}

void ZQCLaunchImageCache::markNotDownloaded(bool advert) {
    // Without a holder or its record nothing is marked or saved, but the callers go on to load the
    // picture all the same.
    auto holder = delegate_.lock();
    if (!holder || !holder->configInfo)
        return;
    if (advert)
        holder->configInfo->adImageDownloaded = false;
    else
        holder->configInfo->isDownedLaunchImage = false;
    ZQCDBService::sharedInstance()->saveConfigData(*holder->configInfo);
}

void ZQCLaunchImageCache::getCacheImage(const std::optional<std::string>& url, int32_t /*type*/) {
    if (!url)
        return;
    // Called for its effect: it opens the cache, so launchImageCache_ is not null when passed
    // below.
    launchImageCache();
    // The delegate pointer shares ownership with this loader, so whoever holds it keeps the loader
    // alive.
    ZQCWebImageManager::sharedInstance()->loadImageWithURL(
        cacheKeyForAddress(*url), std::shared_ptr<ZQCWebImageManagerDelegate>(base::sharedFrom(*this), this), nullptr,
        nullptr, nullptr, launchImageCache_);
}

void ZQCLaunchImageCache::loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) {
    // The holder may drop the loader when told; stay alive until we return.
    auto self = base::sharedFrom(*this);
    const std::string key = description ? description->srcURL : std::string();
    // recordDownload runs only for a successful load with a description. If it returns false, the
    // load is treated like a failed one.
    if (success && description && recordDownload(*description)) {
        // A launch picture lives in its file only; an advert stays cached.
        if (!adUrl_)
            launchImageCache().removeImageForKey(key);
    } else {
        // Also reached when the bytes came but did not decode or the file was not written;
        // removing the entry keeps such a picture from being served from the cache next time.
        launchImageCache().removeImageForKey(key);
    }
    tellDelegate();
}

// True means that the picture file was written, not that the configuration record was updated.
bool ZQCLaunchImageCache::recordDownload(const ZQCImageLoadDescription& description) {
    auto picture = decodedPicture(description);
    if (!picture)
        return false;
    // The picture is encoded afresh, so the file holds PNG whatever format was downloaded.
    auto png = ui::ImageEncoder::png(picture->bitmap());
    const auto path = launchImageFilePath();
    if (!png.ok() || !path)
        return false;
    // The record is touched only after the file is written, so a failed write leaves the "not
    // downloaded" mark standing.
    if (auto written = base::FileManager::writeFileAtomically(*path, png.value()); !written.ok()) {
        MXP_WARNING(-1, "the launch picture file was not written: %s", written.error().localizedDescription().c_str());
        return false;
    }
    auto holder = delegate_.lock();
    // With the holder gone the file is still in place, so this counts as a success and nothing is
    // recorded.
    if (!holder || !holder->configInfo)
        return true;
    auto& record = *holder->configInfo;
    record.launchImageVersion = iLaunchVersion_;
    record.launchStart = iStart_;
    record.launchEnd = iEnd_;
    record.isDownedLaunchImage = true;
    record.adUrl = adUrl_;
    record.adStartTime = adStartTime_;
    record.adEndTime = adEndTime_;
    record.adDuration = adDuration_;
    record.adImageDownloaded = true;
    ZQCDBService::sharedInstance()->saveConfigData(record);
    return true;
}

void ZQCLaunchImageCache::tellDelegate() {
    // The locked pointer keeps the holder alive during the call; a holder that is already gone is
    // skipped.
    if (auto holder = delegate_.lock())
        holder->downloadRelease();
}
