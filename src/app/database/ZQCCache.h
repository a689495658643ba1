#pragma once

#include "app/database/ZQCCachePool.h"
#include "platform/base/SharedRoot.h"

#include <functional>
#include <memory>
#include <string>

// Where network pictures stay between runs: the media services' picture
// cache installs itself at start-up. Without one nothing is kept on disk.
class ZQCImageDiskLevel {
public:
    virtual ~ZQCImageDiskLevel() = default;
    virtual void storeImage(const ZQCCachePool::Object& image, const std::string& key) = 0;
    virtual ZQCCachePool::Object imageFromDisk(const std::string& key) = 0;
    virtual void removeImageFromDisk(const std::string& key) = 0;
    virtual void clearDisk() = 0;
};

// The disk level, for network pictures (type 1) only.
class ZQCDiskCache {
public:
    static void install(std::shared_ptr<ZQCImageDiskLevel> level);
    void setObject(const ZQCCachePool::Object& image, const std::string& key, unsigned type);
    ZQCCachePool::Object objectForKey(const std::string& key, unsigned type);
    void removeObjectForKey(const std::string& key, unsigned type);
    void removeAllObjects();
};

// Pictures by key and cache type: 0 in memory only, 1 in memory and on disk.
// Each cache empties its memory level on a memory warning.
class ZQCCache : public base::SharedRoot {
public:
    static std::shared_ptr<ZQCCache> sharedInstance();
    virtual ~ZQCCache();

    void setObject(const ZQCCachePool::Object& object, const std::string& key, unsigned type);
    ZQCCachePool::Object objectForKey(const std::string& key, unsigned type);
    // The memory level only; a disk copy stays.
    void removeObjectForKey(const std::string& key, unsigned type);
    // Empties the memory level's picture pool, whatever the type.
    void removeAllObjectsWithCacheType(unsigned type);
    virtual void removeAllObjects();

    ZQCDiskCache& diskCache() { return diskCache_; }
    ZQCMemoryCache& memoryCache() { return memoryCache_; }

    // Drops the shared caches, so the next use makes fresh ones.
    static void resetForTesting();

protected:
    ZQCCache() = default;
    void observeMemoryWarnings();
    template <class T> static std::shared_ptr<T> makeShared(std::shared_ptr<T>& slot);

private:
    ZQCDiskCache diskCache_;
    ZQCMemoryCache memoryCache_;
};

// Pictures of skins and resource bundles, kept in memory (type 0).
class ZQCImageCache final : public ZQCCache {
public:
    static std::shared_ptr<ZQCImageCache> sharedInstance();
    void setObject(const ZQCCachePool::Object& object, const std::string& key) { ZQCCache::setObject(object, key, 0); }
    ZQCCachePool::Object objectForKey(const std::string& key) { return ZQCCache::objectForKey(key, 0); }
    void removeObjectForKey(const std::string& key) { ZQCCache::removeObjectForKey(key, 0); }
    void removeAllObjects() override { removeAllObjectsWithCacheType(0); }

private:
    ZQCImageCache() = default;
    friend class ZQCCache;
};

// Pictures by their address, fetched when neither level holds them (type 1).
class ZQCNetImageCache final : public ZQCCache {
public:
    using Block = std::function<void(ZQCNetImageCache&, const std::string&, ZQCCachePool::Object)>;
    using Fetch = std::function<ZQCCachePool::Object(const std::string& url)>;
    // The largest picture fetched, and how long a fetch may stall.
    static constexpr uint64_t kMaxFetchBytes = uint64_t{8} << 20;
    static constexpr double kFetchTimeout = 15;
    static constexpr double kFetchOverallTimeout = 60;

    static std::shared_ptr<ZQCNetImageCache> sharedInstance();
    // Memory, then disk, then a synchronous fetch on the calling thread (http
    // and https only); the block gets nothing when all fail.
    void objectForKey(const std::string& key, const Block& block);
    // Tests fetch without a network.
    static void setFetchForTesting(Fetch fetch);

private:
    ZQCNetImageCache() = default;
    friend class ZQCCache;
};
