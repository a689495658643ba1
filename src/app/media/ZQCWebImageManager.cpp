/*
 * Loads pictures by address for many callers, with one element of loads_ per address. A load is
 * answered from memory, then from disk, and otherwise joins or starts a download, whose result may
 * pass through a processing queue before saveCache() stores it and notifyUrlDelegate() tells
 * everyone waiting. The generation number separates one cycle of an address from a later one. The
 * table has no lock, so work done on the queue returns to the main loop before touching it.
 * Callbacks may call back into the manager, so entries are moved out or copied, or the table
 * searched again, around them.
 */
#include "app/media/ZQCWebImageManager.h"

#include "app/media/ZQCWebImageCache.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/telemetry/ZQCCDNProblemUploader.h"
#include "app/telemetry/ZQCImageLogger.h"
#include "app/telemetry/ZQCPerformImageLogData.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/image/ImageTransforms.h"

#include <algorithm>
#include <cctype>

namespace {

// Compares addresses without locking the weak reference, so an entry is still found when its
// delegate is already being destroyed. A null pointer matches no entry.
template <class Entry> bool sameDelegate(const Entry& entry, const ZQCWebImageManagerDelegate* given) {
    return given && entry.delegateKey == given;
}

// Resizes or decodes a downloaded picture as the options ask, off the main
// thread. The picture is already a bitmap ready to draw, so decoding only
// changes the bytes for option 2.
std::pair<std::shared_ptr<const ui::Image>, ZQCImageData::Bytes> processPicture(std::shared_ptr<const ui::Image> image,
                                                                                ZQCImageData::Bytes data,
                                                                                const ZQCWebImageLoadOptions& options) {
    const bool resize = options.resizeSize && options.resizeSize->width > 0 && options.resizeSize->height > 0 &&
                        (options.resize == ZQCWebImageLoadOptions::kResizeAndEncode ||
                         options.resize == ZQCWebImageLoadOptions::kResizeScale);
    if (resize) {
        const double scale = image->scale();
        // The size is in points and the bitmap in pixels: 100 x 50 at scale 2 gives 200 x 100, and
        // fractions are cut off.
        auto bitmap = ui::resizeBitmap(image->bitmap(), static_cast<int>(options.resizeSize->width * scale),
                                       static_cast<int>(options.resizeSize->height * scale));
        if (!bitmap)
            return {std::move(image), std::move(data)};
        image = ui::Image::create(std::move(*bitmap), scale);
        // With kResizeScale the caller gets the resized picture beside the bytes as downloaded;
        // here the bytes are made to match it. If encoding fails, the downloaded bytes stay.
        if (options.resize == ZQCWebImageLoadOptions::kResizeAndEncode) {
            if (auto jpeg = ui::ImageEncoder::jpeg(image->bitmap(), 1.0); jpeg.ok())
                data = std::make_shared<const base::Data>(std::move(jpeg).value());
        }
        // Returns before the decode option is looked at, so a resize takes precedence over
        // kDecodeToBitmapBytes.
        return {std::move(image), std::move(data)};
    }
    if (options.decode == ZQCWebImageLoadOptions::kDecodeToBitmapBytes) {
        // The bytes become raw pixel rows, stride times height of them, including any padding at
        // the row ends. The cast keeps the product from overflowing int.
        const auto& bitmap = image->bitmap();
        data = std::make_shared<const base::Data>(bitmap.data(), bitmap.data() + static_cast<size_t>(bitmap.stride()) *
                                                                                     bitmap.height());
    }
    return {std::move(image), std::move(data)};
}

} // namespace

std::shared_ptr<base::Dictionary> ZQCWebImageLoadOptions::stretchOptions(const ui::EdgeInsets& insets,
                                                                         int32_t standardWidth) {
    // Holds the user info alone: read back by fromDictionary(), it gives 0 for cache, resize and
    // decode, so a stretched load by itself stores nothing and resizes nothing.
    auto request = base::Dictionary::create(
        {{kStretchInsetsKey, base::Array::create({insets.top, insets.left, insets.bottom, insets.right})},
         {kStretchStandardWidthKey, int64_t{standardWidth}}});
    return base::Dictionary::create({{kUserInfoKey, request}});
}

ZQCWebImageLoadOptions ZQCWebImageLoadOptions::fromDictionary(const std::shared_ptr<base::Dictionary>& options) {
    ZQCWebImageLoadOptions result;
    if (!options) {
        result.given = false;
        return result;
    }
    result.userInfo = options->get(kUserInfoKey);
    result.cache = options->get(kCacheOptionsKey).int64Value();
    result.resize = options->get(kResizeOptionKey).int64Value();
    result.decode = options->get(kDecodeOptionKey).int64Value();
    if (auto size = options->get(kResizeSizeKey); size.string())
        result.resizeSize = ui::sizeFromString(*size.string());
    result.progressive = options->get(kProgressOptionKey).int64Value() != 0;
    result.lowPriority = options->get(kRunloopModeOptionKey).int64Value() != 0;
    return result;
}

ZQCWebImageManager::~ZQCWebImageManager() {
    for (auto& [key, load] : loads_) {
        if (load.downloader)
            load.downloader->cancel();
    }
}

void ZQCWebImageManager::loadImageWithURL(const std::string& url, const Delegate& delegate,
                                          const std::shared_ptr<base::Dictionary>& options, SuccessBlock success,
                                          FailureBlock failure, std::shared_ptr<ZQCWebImageCache> cache) {
    loadImageWithURL(url, delegate, ZQCWebImageLoadOptions::fromDictionary(options), std::move(success),
                     std::move(failure), std::move(cache));
}

void ZQCWebImageManager::loadImageWithURL(const std::string& url, const Delegate& delegate,
                                          const ZQCWebImageLoadOptions& options, SuccessBlock success,
                                          FailureBlock failure, std::shared_ptr<ZQCWebImageCache> cache) {
    // Without a delegate nothing happens at all: the success and failure blocks are not called
    // either.
    if (!delegate)
        return;
    // An empty address passes this test too, as all_of is true for an empty range. Neither block
    // is called. The unsigned char parameter is needed because isspace is undefined for negative
    // character values.
    if (std::all_of(url.begin(), url.end(), [](unsigned char c) { return std::isspace(c); })) {
        delegate->imageCacheDidNotFind();
        return;
    }
    if (!cache)
        cache = ZQCWebImageCache::sharedInstance();
    const std::string& key = cacheKeyForURL(url);
    Entry entry{nextEntryId_++, delegate, delegate.get(), options.userInfo, std::move(success), std::move(failure)};

    // A memory hit is answered here, without entering the tables: the key's
    // earlier callers first, then this one.
    if (auto hit = cache->imageFromKey(key, false)) {
        std::vector<Entry> earlier;
        // Only the callers are taken; a running download stays in the table and finishes with no
        // one waiting unless others join.
        if (auto it = loads_.find(key); it != loads_.end())
            earlier = std::exchange(it->second.waiting, {});
        auto description = std::make_shared<ZQCImageLoadDescription>();
        description->srcURL = url;
        description->cache_type = ZQCWebImageCache::kMemory;
        description->source_type = 1;
        description->content_type = hit->isGif() ? 1 : 0;
        description->dataLength = hit->dataLength();
        description->imageData = std::move(hit);
        tellEntries(std::move(earlier), true, description);
        tellEntry(entry, true, description);
        return;
    }

    auto& load = loads_[key];
    // An element with neither callers nor a download is what a memory hit can leave behind; it
    // counts as a new cycle just like a freshly created one.
    if (load.waiting.empty() && !load.downloader)
        load.generation = nextGeneration_++;
    const uint64_t entryId = entry.id;
    load.waiting.push_back(std::move(entry));
    // Each caller makes its own disk query and is recognised afterwards by its id, as the same
    // delegate can wait more than once. The first miss starts the download; later ones join it.
    cache->queryDiskCacheForkey(
        key, [weak = base::weakFrom(*this), entryId, options,
              cache](bool found, int32_t cacheType, const std::string& key, std::shared_ptr<ZQCImageData> record) {
            auto self = weak.lock();
            if (!self)
                return;
            auto it = self->loads_.find(key);
            if (found) {
                // One hit answers everyone waiting for the address, including callers whose own
                // query is still out. When those queries come back, they have nothing of their own
                // left to do.
                if (it != self->loads_.end())
                    self->imageCacheDidFindImageData(key, record, cacheType);
                return;
            }
            // A caller that left while the disk was read hears nothing, and
            // starts nothing.
            if (it == self->loads_.end())
                return;
            auto& waiting = it->second.waiting;
            auto entry = std::find_if(waiting.begin(), waiting.end(), [&](const Entry& e) { return e.id == entryId; });
            if (entry == waiting.end())
                return;
            if (auto delegate = entry->delegate.lock())
                delegate->imageCacheDidNotFind();
            // The delegate may have left or started other loads meanwhile.
            it = self->loads_.find(key);
            if (it == self->loads_.end())
                return;
            // saveCache() later stores into this cache, so the last caller to miss decides for all
            // who share the download.
            it->second.cache = cache;
            self->imageCacheDidNotFindImageData(key, it->second, options);
        });
}

void ZQCWebImageManager::imageCacheDidFindImageData(const std::string& key, const std::shared_ptr<ZQCImageData>& record,
                                                    int32_t cacheType) {
    auto it = loads_.find(key);
    auto entries = std::exchange(it->second.waiting, {});
    // A download of the address that is still running is left alone.
    if (!it->second.downloader)
        loads_.erase(it);
    auto description = std::make_shared<ZQCImageLoadDescription>();
    description->srcURL = key;
    description->cache_type = cacheType;
    description->source_type = 1;
    description->content_type = record->isGif() ? 1 : 0;
    description->dataLength = record->dataLength();
    description->imageData = record;
    tellEntries(std::move(entries), true, description);
}

void ZQCWebImageManager::imageCacheDidNotFindImageData(const std::string& key, Load& load,
                                                       const ZQCWebImageLoadOptions& options) {
    const bool started = load.downloader != nullptr;
    if (started) {
        load.downloader->setLowPriority(options.lowPriority);
    } else {
        std::weak_ptr<ZQCWebImageDownloaderDelegate> self =
            std::shared_ptr<ZQCWebImageManager>(base::sharedFrom(*this));
        load.downloader = ZQCWebImageDownloader::downloaderWithURL(key, self, options.userInfo, options.lowPriority);
    }
    load.downloader->setCache(load.cache);
    // A later caller can switch progressive loading on but not off, as others sharing the download
    // may have asked for it.
    if (options.progressive)
        load.downloader->setProgressive(true);
    // A later caller with a dictionary replaces the options for everyone waiting: if the first
    // asked for memory and disk (2) and the second for memory only (8), the picture is kept in
    // memory only. A caller without options changes nothing.
    if (options.given || !started)
        load.options = options;
}

// Compares the object and not just the address: a downloader whose cycle was cancelled must not
// answer for a new cycle of the same address.
ZQCWebImageManager::Load* ZQCWebImageManager::loadFor(const ZQCWebImageDownloader& downloader) {
    auto it = loads_.find(downloader.url());
    return it != loads_.end() && it->second.downloader.get() == &downloader ? &it->second : nullptr;
}

std::shared_ptr<ZQCImageLoadDescription> ZQCWebImageManager::describe(const ZQCWebImageDownloader& downloader,
                                                                      std::shared_ptr<ZQCImageData> record) const {
    auto description = std::make_shared<ZQCImageLoadDescription>();
    description->srcURL = downloader.url();
    description->content_type = ZQCImageLoadDescription::getContentType(downloader.contentType().value_or("")) ? 1 : 0;
    // Seconds to milliseconds, cut to whole ones: 0.25 becomes 250.
    description->timeCost = static_cast<uint64_t>(downloader.timecost() * 1000);
    description->dataLength = downloader.byteCount();
    description->imageData = std::move(record);
    return description;
}

void ZQCWebImageManager::imageDownloaderDidFinishWithImage(ZQCWebImageDownloader& downloader,
                                                           std::shared_ptr<const ui::Image> image) {
    if (!loadFor(downloader))
        return;
    // The download itself succeeded, whatever the bytes turn out to be.
    logDownload(downloader, true);
    // A GIF arrives without a decoded picture but with its bytes, and counts as a success. Other
    // bytes without a picture are a failure to the callers, even though the download was just
    // logged as successful.
    const bool gifBytes = downloader.contentType() == ZQCImageData::kGifContentType && downloader.byteCount() > 0;
    if (!image && !gifBytes) {
        notifyUrlDelegate(downloader.url(), false, describe(downloader, nullptr));
        return;
    }
    // Kept alive: telling the callers may end the address's cycle.
    auto keep = base::sharedFrom(downloader);
    netLoadSuccess(downloader.url(), downloader, std::move(image));
    ZQCImageLogger::sharedInstance()->loadFromRemote(keep->url(), true, keep->timecost(), "", keep->usedIp(),
                                                     static_cast<int32_t>(keep->byteCount()));
    ZQCCDNProblemUploader::sharedInstance()->receiveImageCostTime(keep->timecost(), keep->url());
}

void ZQCWebImageManager::logDownload(const ZQCWebImageDownloader& downloader, bool success) {
    ZQCPerformImageLogData record;
    record.fullUrl = downloader.url();
    record.success = success;
    record.timeCosts = downloader.timecost();
    if (success)
        record.downloadSize = static_cast<int64_t>(downloader.byteCount());
    record.logLoadImageFromRemote();
}

void ZQCWebImageManager::netLoadSuccess(const std::string& key, ZQCWebImageDownloader& downloader,
                                        std::shared_ptr<const ui::Image> image) {
    auto& load = loads_.at(key);
    const auto& options = load.options;
    auto data = downloader.imageData();
    // Pictures arrive decoded into bitmaps ready to draw: only a resize or
    // the bitmap's bytes take the trip to the processing queue.
    const bool resize = (options.resize == ZQCWebImageLoadOptions::kResizeScale ||
                         options.resize == ZQCWebImageLoadOptions::kResizeAndEncode) &&
                        options.resizeSize;
    const bool work = resize || options.decode == ZQCWebImageLoadOptions::kDecodeToBitmapBytes;
    // A GIF has no bitmap to work on and goes straight to saveCache() with its bytes unchanged.
    if (!work || !image) {
        saveCache(key, load.generation, std::move(data), std::move(image));
        return;
    }
    // Carries copies of the key, generation and options, because the load may be cancelled, or
    // cancelled and started again, while the queue is busy.
    processingQueue()->async([weak = base::weakFrom(*this), key, generation = load.generation, options,
                              image = std::move(image), data = std::move(data)]() mutable {
        auto [processed, bytes] = processPicture(std::move(image), std::move(data), options);
        base::RunLoop::main().dispatch(
            [weak, key, generation, processed = std::move(processed), bytes = std::move(bytes)]() mutable {
                if (auto self = weak.lock())
                    self->saveCache(key, generation, std::move(bytes), std::move(processed));
            });
    });
}

void ZQCWebImageManager::saveCache(const std::string& key, uint64_t generation, ZQCImageData::Bytes data,
                                   std::shared_ptr<const ui::Image> image) {
    auto it = loads_.find(key);
    // Left or started over while the picture was being processed.
    if (it == loads_.end() || it->second.generation != generation || !it->second.downloader)
        return;
    auto& load = it->second;
    auto& downloader = *load.downloader;
    auto cache = load.cache ? load.cache : ZQCWebImageCache::sharedInstance();
    // Read now and not when processing began, so options replaced in the meantime decide where the
    // picture is kept.
    int64_t cacheOption = load.options.cache;
    // A picture the server marks as broken is not kept on disk.
    if (cacheOption == ZQCWebImageLoadOptions::kCacheMemoryAndDisk && downloader.isBreakImage())
        cacheOption = ZQCWebImageLoadOptions::kCacheMemoryOnly;
    const auto contentType = downloader.contentType();
    // With kCacheNone nothing is stored, but the callers still get the picture. Storing comes
    // before telling, so a caller that loads the address again from its callback can be served
    // from the cache.
    if (cacheOption == ZQCWebImageLoadOptions::kCacheMemoryAndDisk ||
        cacheOption == ZQCWebImageLoadOptions::kCacheMemoryOnly)
        cache->storeImage(image, data, key, cacheOption == ZQCWebImageLoadOptions::kCacheMemoryAndDisk, contentType);
    const uint64_t length = data ? data->size() : 0;
    auto record = ZQCImageData::create(std::move(image), std::move(data), contentType, length);
    notifyUrlDelegate(key, true, describe(downloader, std::move(record)));
}

void ZQCWebImageManager::imageDownloaderDidFailWithError(ZQCWebImageDownloader& downloader,
                                                         std::optional<base::Error> error) {
    if (!loadFor(downloader))
        return;
    logDownload(downloader, false);
    auto keep = base::sharedFrom(downloader);
    auto description = describe(downloader, nullptr);
    description->errorInfo = error;
    notifyUrlDelegate(downloader.url(), false, description);
    // Failures without a network say nothing about the picture servers.
    if (ZQCReachabilityService::sharedInstance()->netStatus() == 0)
        return;
    ZQCImageLogger::sharedInstance()->loadFromRemote(keep->url(), false, keep->timecost(),
                                                     error ? error->localizedDescription() : "", keep->usedIp(),
                                                     static_cast<int32_t>(keep->byteCount()));
    ZQCCDNProblemUploader::sharedInstance()->receiveCDNError(error ? static_cast<int32_t>(error->code()) : 0,
                                                             keep->url());
}

void ZQCWebImageManager::imageDownloaderCurrentProgress(ZQCWebImageDownloader& downloader, uint64_t received,
                                                        int64_t expected) {
    auto* load = loadFor(downloader);
    if (!load)
        return;
    // Goes over a copy, as a callback may cancel or add loads and so change or destroy the list. A
    // caller removed by an earlier callback of the same round still gets this one.
    for (const auto& entry : std::vector<Entry>(load->waiting)) {
        if (auto delegate = entry.delegate.lock())
            delegate->webImageManagerCurrentProgress(received, expected);
    }
}

void ZQCWebImageManager::imageDownloaderDidUpdatePartialImage(ZQCWebImageDownloader& downloader,
                                                              std::shared_ptr<const ui::Image> image) {
    auto* load = loadFor(downloader);
    if (!load)
        return;
    for (const auto& entry : std::vector<Entry>(load->waiting)) {
        auto delegate = entry.delegate.lock();
        if (delegate && delegate->wantsPartialImages())
            delegate->webImageManagerDidProgressWithPartialImage(image, downloader.url(), entry.userInfo);
    }
}

void ZQCWebImageManager::notifyUrlDelegate(const std::string& key, bool success,
                                           const std::shared_ptr<ZQCImageLoadDescription>& description) {
    auto it = loads_.find(key);
    if (it == loads_.end())
        return;
    // The cycle ends before anyone is told, so a caller may load again from
    // inside its callback.
    auto entries = std::move(it->second.waiting);
    auto downloader = std::move(it->second.downloader);
    loads_.erase(it);
    tellEntries(std::move(entries), success, description);
}

void ZQCWebImageManager::tellEntries(std::vector<Entry> entries, bool success,
                                     const std::shared_ptr<ZQCImageLoadDescription>& description) {
    for (auto& entry : entries)
        tellEntry(entry, success, description);
}

// The block comes first and runs even if the delegate is gone; a living delegate then gets the
// same outcome. A freshly downloaded GIF gives the block a null picture with its bytes and a true
// last argument.
void ZQCWebImageManager::tellEntry(Entry& entry, bool success,
                                   const std::shared_ptr<ZQCImageLoadDescription>& description) {
    const auto& record = description->imageData;
    if (success && entry.success)
        entry.success(record ? record->image() : nullptr, description->cache_type != 0,
                      record ? record->data() : nullptr, description->content_type == 1);
    else if (!success && entry.failure)
        entry.failure(description->errorInfo);
    if (auto delegate = entry.delegate.lock()) {
        // One description serves all callers and the user info is replaced for each, so a delegate
        // has to read it during loadFinish().
        description->userInfo = entry.userInfo;
        delegate->loadFinish(success, description);
    }
}

// Drops everyone waiting for the address without telling them. A disk query still out then finds
// no load and starts nothing.
void ZQCWebImageManager::cancelLoadWithURL(const std::string& url) {
    auto it = loads_.find(url);
    if (it == loads_.end())
        return;
    auto downloader = std::move(it->second.downloader);
    // Erased before cancel(), because cancel() posts a notification and an observer may call back
    // into the manager.
    loads_.erase(it);
    if (downloader)
        downloader->cancel();
}

// Removes one entry per call, so a delegate that waits twice for the address has to cancel twice.
// The download goes on while others wait and is cancelled with the last of them.
void ZQCWebImageManager::cancelLoadWithURL(const std::string& url, const ZQCWebImageManagerDelegate* delegate) {
    auto it = loads_.find(url);
    if (it == loads_.end())
        return;
    auto& waiting = it->second.waiting;
    auto entry =
        std::find_if(waiting.begin(), waiting.end(), [&](const Entry& e) { return sameDelegate(e, delegate); });
    if (entry == waiting.end())
        return;
    waiting.erase(entry);
    if (waiting.empty())
        cancelLoadWithURL(url);
}

// Takes the delegate off the first address where it is found and stops there; its other loads go
// on.
void ZQCWebImageManager::cancelLoad(const ZQCWebImageManagerDelegate* delegate) {
    if (!delegate)
        return;
    for (auto& [key, load] : loads_) {
        auto& waiting = load.waiting;
        auto entry =
            std::find_if(waiting.begin(), waiting.end(), [&](const Entry& e) { return sameDelegate(e, delegate); });
        if (entry == waiting.end())
            continue;
        waiting.erase(entry);
        // The key is copied because the call erases the table element it lives in. The loop's
        // iterator is invalid after that as well, so the return below is required.
        if (waiting.empty())
            cancelLoadWithURL(std::string(key));
        return;
    }
}

void ZQCWebImageManager::cancelAll() {
    // Cancelling posts notifications, so the loads are moved out first: a load started by an
    // observer goes into the emptied table and is not cancelled with the rest. clear() is there
    // because a moved-from container is left in an unspecified state.
    auto loads = std::move(loads_);
    loads_.clear();
    for (auto& [key, load] : loads) {
        if (load.downloader)
            load.downloader->cancel();
    }
}

bool ZQCWebImageManager::isWaiting(const std::string& url, const ZQCWebImageManagerDelegate* delegate) const {
    auto it = loads_.find(cacheKeyForURL(url));
    return it != loads_.end() && std::any_of(it->second.waiting.begin(), it->second.waiting.end(),
                                             [&](const Entry& e) { return sameDelegate(e, delegate); });
}

// False as well while the disk is being read, and again once the transfer has ended, although
// decoding and processing may still be going on.
bool ZQCWebImageManager::isDownloading(const std::string& url) const {
    auto it = loads_.find(url);
    return it != loads_.end() && it->second.downloader && it->second.downloader->isRunning();
}

size_t ZQCWebImageManager::waitingCount(const std::string& url) const {
    auto it = loads_.find(url);
    return it != loads_.end() ? it->second.waiting.size() : 0;
}

// Created on first use without a lock, so it has to be called from the main thread. Being serial,
// the queue processes pictures one after another.
std::shared_ptr<base::DispatchQueue> ZQCWebImageManager::processingQueue() {
    if (!moreOprationQueue_)
        moreOprationQueue_ = base::DispatchQueue::createSerial(kProcessingQueueLabel);
    return moreOprationQueue_;
}
