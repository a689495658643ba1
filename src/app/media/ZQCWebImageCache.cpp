#include "app/media/ZQCWebImageCache.h"

#include "mxp/core/storage/MXPCache.h"
#include "mxp/core/storage/MXPImageObject.h"

namespace {
std::shared_ptr<const ui::Image> imageOf(const base::Value& value) {
    auto object = value.objectAs<MXPImageObject>();
    return object ? object->image() : nullptr;
}
} // namespace

ZQCWebImageCache& ZQCWebImageCache::sharedImageCache() {
    static auto* instance = new ZQCWebImageCache();
    return *instance;
}

ZQCWebImageCache::ZQCWebImageCache() {
    resetForTesting();
}

std::shared_ptr<const ui::Image> ZQCWebImageCache::imageFromMemoryCacheForKey(const std::string& key) {
    return imageOf(memory_->objectForKey(key));
}

std::shared_ptr<const ui::Image> ZQCWebImageCache::imageFromDiskCacheForKey(const std::string& key) {
    return imageOf(disk_->objectForKey(key));
}

void ZQCWebImageCache::storeImage(const std::shared_ptr<const ui::Image>& image, const std::string& key, bool toDisk) {
    if (!image || key.empty())
        return;
    auto object = std::make_shared<MXPImageObject>(image);
    memory_->setObj(object, key);
    if (toDisk)
        disk_->setObj(object, key);
}

void ZQCWebImageCache::removeImageForKey(const std::string& key) {
    memory_->removeObjcetForKey(key);
    disk_->removeObjcetForKey(key);
}

void ZQCWebImageCache::resetForTesting() {
    memory_ = std::make_unique<MXPCache>("ZQCWebImageMemory", kMXPCacheMemoryOnly);
    disk_ = std::make_unique<MXPCache>("ZQCWebImageCache", kMXPCacheFileOnly);
}
