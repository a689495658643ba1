#pragma once

#include "app/database/ZQCCache.h"

// The application database's picture caches keep network pictures on disk in
// the shared web image cache: as JPEG at full quality, in its disk level only.
class ZQCWebImageDiskLevel final : public ZQCImageDiskLevel {
public:
    // Makes the shared web image cache the disk level of the picture caches.
    static void install();

    void storeImage(const ZQCCachePool::Object& image, const std::string& key) override;
    ZQCCachePool::Object imageFromDisk(const std::string& key) override;
    void removeImageFromDisk(const std::string& key) override;
    void clearDisk() override;
};
