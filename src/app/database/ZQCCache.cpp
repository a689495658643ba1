/*
 * Keeps pictures by key in a memory level backed by an installable disk level, with a network
 * fetch behind both for pictures asked for by address. Type 1 uses both levels; other types go to
 * the memory level alone. The shared caches, the disk level and the test fetch sit in one struct
 * behind one mutex, and disk and network work runs after that mutex is released. A disk level has
 * to be installed before type 1 pictures can outlast the memory level.
 */
#include "app/database/ZQCCache.h"

#include "app/utils/ZQCWebAddress.h"

#include "platform/base/NotificationCenter.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/view/Screen.h"

#include <mutex>

namespace {

constexpr unsigned kNetImageType = 1;

// The mutex guards the fields below it and is not recursive: code holding it must not call
// diskLevel() or a sharedInstance(), since both lock it again.
struct CacheShared {
    std::mutex mutex;
    std::shared_ptr<ZQCImageDiskLevel> diskLevel;
    std::shared_ptr<ZQCCache> cache;
    std::shared_ptr<ZQCImageCache> imageCache;
    std::shared_ptr<ZQCNetImageCache> netImageCache;
    ZQCNetImageCache::Fetch fetch;
};

CacheShared& cacheShared() {
    static CacheShared shared;
    return shared;
}

// Hands out a copy of the pointer, so the level stays alive through a concurrent install() and its
// disk work runs outside the lock.
std::shared_ptr<ZQCImageDiskLevel> diskLevel() {
    std::lock_guard lock(cacheShared().mutex);
    return cacheShared().diskLevel;
}

ZQCCachePool::Object fetchPicture(const std::string& url) {
    if (!ZQCIsWebAddress(url))
        return nullptr;
    net::HttpRequest request;
    request.url = url;
    request.timeout = ZQCNetImageCache::kFetchTimeout;
    request.overallTimeout = ZQCNetImageCache::kFetchOverallTimeout;
    request.maxResponseSize = ZQCNetImageCache::kMaxFetchBytes;
    request.allowsPlainHttp = true;
    auto response = net::HttpClient::shared().startSynchronous(std::move(request));
    // Integer division accepts the whole 2xx range: 204 / 100 is 2, while 304 / 100 is 3 and gives
    // no picture.
    if (!response.ok() || response.value().head.statusCode / 100 != 2)
        return nullptr;
    return ui::ImageDecoder::decode(response.value().body, ui::Screen::main().scale());
}

} // namespace

template <class T> std::shared_ptr<T> ZQCCache::makeShared(std::shared_ptr<T>& slot) {
    std::lock_guard lock(cacheShared().mutex);
    if (!slot) {
        // Plain new, because the constructors are not public and std::make_shared could not reach
        // them. The slot owns the object before observeMemoryWarnings() runs, which needs that
        // owner for weak_from_this().
        slot = std::shared_ptr<T>(new T());
        slot->observeMemoryWarnings();
    }
    return slot;
}

void ZQCDiskCache::install(std::shared_ptr<ZQCImageDiskLevel> level) {
    std::lock_guard lock(cacheShared().mutex);
    cacheShared().diskLevel = std::move(level);
}

void ZQCDiskCache::setObject(const ZQCCachePool::Object& image, const std::string& key, unsigned type) {
    if (auto level = diskLevel(); level && image && type == kNetImageType)
        level->storeImage(image, key);
}

ZQCCachePool::Object ZQCDiskCache::objectForKey(const std::string& key, unsigned type) {
    auto level = diskLevel();
    return level && type == kNetImageType ? level->imageFromDisk(key) : nullptr;
}

void ZQCDiskCache::removeObjectForKey(const std::string& key, unsigned type) {
    if (auto level = diskLevel(); level && type == kNetImageType)
        level->removeImageFromDisk(key);
}

void ZQCDiskCache::removeAllObjects() {
    if (auto level = diskLevel())
        level->clearDisk();
}

std::shared_ptr<ZQCCache> ZQCCache::sharedInstance() {
    return makeShared(cacheShared().cache);
}

std::shared_ptr<ZQCImageCache> ZQCImageCache::sharedInstance() {
    return makeShared(cacheShared().imageCache);
}

std::shared_ptr<ZQCNetImageCache> ZQCNetImageCache::sharedInstance() {
    return makeShared(cacheShared().netImageCache);
}

// Forgets the installed disk level and the test fetch too, so a test has to set them again
// afterwards. Anyone still holding an old cache pointer keeps using that old cache.
void ZQCCache::resetForTesting() {
    std::lock_guard lock(cacheShared().mutex);
    cacheShared().cache.reset();
    cacheShared().imageCache.reset();
    cacheShared().netImageCache.reset();
    cacheShared().diskLevel.reset();
    cacheShared().fetch = nullptr;
}

ZQCCache::~ZQCCache() {
    base::NotificationCenter::defaultCenter().removeObserver(weak_from_this());
}

void ZQCCache::observeMemoryWarnings() {
    // removeAllObjects() is virtual, so a warning runs the override of the actual class:
    // ZQCImageCache clears its picture pool alone, the others clear both pools.
    base::NotificationCenter::defaultCenter().addObserver(weak_from_this(),
                                                          ui::kApplicationDidReceiveMemoryWarningNotification, nullptr,
                                                          [this](const base::Notification&) { removeAllObjects(); });
}

// A null picture is written to neither level.
void ZQCCache::setObject(const ZQCCachePool::Object& object, const std::string& key, unsigned type) {
    memoryCache_.setObject(object, key, type);
    if (type == kNetImageType)
        diskCache_.setObject(object, key, type);
}

ZQCCachePool::Object ZQCCache::objectForKey(const std::string& key, unsigned type) {
    if (type != kNetImageType)
        return memoryCache_.objectForKey(key, type);
    // A disk hit is returned without being copied into memory, so the next read of that key goes
    // to disk again.
    if (memoryCache_.objectForKey(key, type))
        return memoryCache_.objectForKey(key, type);
    return diskCache_.objectForKey(key, type);
}

void ZQCCache::removeObjectForKey(const std::string& key, unsigned type) {
    memoryCache_.removeObjectForKey(key, type);
}

void ZQCCache::removeAllObjectsWithCacheType(unsigned type) {
    memoryCache_.removeAllObjectsWithCacheType(type);
}

void ZQCCache::removeAllObjects() {
    memoryCache_.removeAllObjects();
}

void ZQCNetImageCache::setFetchForTesting(Fetch fetch) {
    std::lock_guard lock(cacheShared().mutex);
    cacheShared().fetch = std::move(fetch);
}

// Runs the block exactly once, on the calling thread and before returning, so a caller may wait
// for the whole fetch.
void ZQCNetImageCache::objectForKey(const std::string& key, const Block& block) {
    if (!block)
        return;
    if (auto image = memoryCache().objectForKey(key, kNetImageType)) {
        block(*this, key, image);
        return;
    }
    if (auto image = diskCache().objectForKey(key, kNetImageType)) {
        block(*this, key, image);
        return;
    }
    // Copied out so that the fetch runs unlocked; held through a download, the mutex would stall
    // users of the shared caches for as long as the fetch lasts.
    Fetch fetch;
    {
        std::lock_guard lock(cacheShared().mutex);
        fetch = cacheShared().fetch;
    }
    // The address only: a key naming a file or another scheme is never read.
    ZQCCachePool::Object image = ZQCIsWebAddress(key) ? (fetch ? fetch(key) : fetchPicture(key)) : nullptr;
    // Only a fetched picture is stored, in both levels. A failure leaves no trace, so the next
    // call for the key tries the network again.
    if (image)
        ZQCCache::setObject(image, key, kNetImageType);
    block(*this, key, image);
}
