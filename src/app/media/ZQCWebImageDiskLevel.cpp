/*
 * Forwards the picture caches' disk operations to the shared web image cache and keeps no state of
 * its own.
 */
#include "app/media/ZQCWebImageDiskLevel.h"

#include "app/media/ZQCWebImageCache.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageEncoder.h"

void ZQCWebImageDiskLevel::install() {
    ZQCDiskCache::install(std::make_shared<ZQCWebImageDiskLevel>());
}

void ZQCWebImageDiskLevel::storeImage(const ZQCCachePool::Object& image, const std::string& key) {
    // Neither a null picture nor a failed encoding is reported: nothing is stored, and the caller
    // gets no sign of it.
    if (!image)
        return;
    auto jpeg = ui::ImageEncoder::jpeg(image->bitmap(), 1.0);
    if (!jpeg.ok())
        return;
    ZQCWebImageCache::sharedInstance()->storeImageOnlyToDisk(
        image, std::make_shared<const base::Data>(std::move(jpeg).value()), key, true);
}

ZQCCachePool::Object ZQCWebImageDiskLevel::imageFromDisk(const std::string& key) {
    auto record = ZQCWebImageCache::sharedInstance()->imageFromKeyOnlyFromDisk(key, true);
    return record ? record->image() : nullptr;
}

void ZQCWebImageDiskLevel::removeImageFromDisk(const std::string& key) {
    ZQCWebImageCache::sharedInstance()->removeImageForKey(key, true);
}

// Empties the shared cache's disk as a whole, including pictures that were not stored through this
// class.
void ZQCWebImageDiskLevel::clearDisk() {
    ZQCWebImageCache::sharedInstance()->clearDisk();
}
