#pragma once

#include <memory>
#include <string>

class MXPCache;

namespace ui {
class Image;
}

// Downloaded pictures by their address: a memory level, and a disk level for
// pictures that are asked to stay. Main thread only.
class ZQCWebImageCache {
public:
    static ZQCWebImageCache& sharedImageCache();

    std::shared_ptr<const ui::Image> imageFromMemoryCacheForKey(const std::string& key);
    std::shared_ptr<const ui::Image> imageFromDiskCacheForKey(const std::string& key);
    // Memory always; the disk only when `toDisk`.
    void storeImage(const std::shared_ptr<const ui::Image>& image, const std::string& key, bool toDisk);
    // Removes the picture from memory and disk.
    void removeImageForKey(const std::string& key);

    void resetForTesting();

private:
    ZQCWebImageCache();

    std::unique_ptr<MXPCache> memory_;
    std::unique_ptr<MXPCache> disk_;
};
