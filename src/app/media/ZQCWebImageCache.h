#pragma once

#include "app/media/ZQCImageData.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Singleton.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class MXPCache;

namespace ui {
class Image;
}

// Downloaded pictures by key (a picture's absolute address), in two levels
// of the framework cache: memory bounded by the pictures' total cost, and
// files that expire after the namespace's disk expiry. Records are
// ZQCImageData. Main thread only.
class ZQCWebImageCache : public base::SharedRoot, public base::Singleton<ZQCWebImageCache> {
public:
    // Where a query answer came from.
    enum CacheType : int32_t { kNotFound = 0, kMemory = 1, kDisk = 2 };
    using QueryBlock =
        std::function<void(bool found, int32_t cacheType, const std::string& key, std::shared_ptr<ZQCImageData>)>;

    // A cache of its own under "<name>_memory" and "<name>_disk". The name
    // is a namespace of the framework cache, which maps it to a file-safe
    // folder itself.
    static std::shared_ptr<ZQCWebImageCache> initWithNameSpace(const std::string& name);

    // The disk expiry, kept for the namespace across launches.
    void setMaxCacheTime(uint64_t seconds);

    // Nothing for an empty key or without picture and data. The record keeps
    // the unwrapped bytes and the length handed in.
    void storeImage(std::shared_ptr<const ui::Image> image, ZQCImageData::Bytes data, const std::string& key,
                    bool toDisk, std::optional<std::string> contentType = std::string(ZQCImageData::kJpegContentType));
    void storeImage(std::shared_ptr<const ui::Image> image, const std::string& key, bool toDisk = true);
    // The disk level alone, and only with data and the flag set.
    void storeImageOnlyToDisk(std::shared_ptr<const ui::Image> image, ZQCImageData::Bytes data, const std::string& key,
                              bool onlyToDisk);
    // A stored record, under the key, at its memory cost.
    void storeRecord(const std::shared_ptr<ZQCImageData>& record, const std::string& key, bool toDisk);

    // Memory, then (when asked) the disk, keeping a disk hit in memory.
    std::shared_ptr<ZQCImageData> imageFromKey(const std::string& key, bool fromDisk = true);
    // The disk only, and only when the flag is set.
    std::shared_ptr<ZQCImageData> imageFromKeyOnlyFromDisk(const std::string& key, bool onlyFromDisk);
    std::shared_ptr<ZQCImageData> findDisk(const std::string& key);
    // A memory hit answers before returning; a disk read answers on a later
    // turn of the main loop (and the hit is kept in memory).
    void queryDiskCacheForkey(const std::string& key, QueryBlock block);

    void removeImageForKey(const std::string& key, bool fromDisk = true);
    void clearMemory();
    void clearDisk();

    static constexpr const char* kMemoryNameSpace = "ZQCWebImageCache_memory";
    static constexpr const char* kDiskNameSpace = "ZQCWebImageCache_disk";
    // Memory cost limits by the device's performance class.
    static constexpr uint64_t kMemoryCostLimit = 1000000;
    static constexpr uint64_t kSlowDeviceMemoryCostLimit = 500000;

    ~ZQCWebImageCache();

private:
    friend class base::Singleton<ZQCWebImageCache>;
    ZQCWebImageCache(const std::string& memoryNameSpace, const std::string& diskNameSpace);
    ZQCWebImageCache() : ZQCWebImageCache(kMemoryNameSpace, kDiskNameSpace) {}

    void keepInMemory(const std::shared_ptr<ZQCImageData>& record, const std::string& key);

    std::unique_ptr<MXPCache> memory_;
    std::unique_ptr<MXPCache> disk_;
};
