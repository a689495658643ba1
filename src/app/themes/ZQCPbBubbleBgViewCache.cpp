/*
 * Stores stretched pictures in a map of maps, by address and then width; the bubble view reads it
 * before loading and fills it after stretching.
 */
#include "app/themes/ZQCPbBubbleBgViewCache.h"

#include "platform/ui/image/Image.h"

ZQCPbBubbleBgViewCache& ZQCPbBubbleBgViewCache::sharedInstance() {
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static ZQCPbBubbleBgViewCache* cache = new ZQCPbBubbleBgViewCache();
    return *cache;
}

std::shared_ptr<const ui::Image> ZQCPbBubbleBgViewCache::getPbBubbleBgViewImage(const std::string& url,
                                                                                int64_t width) const {
    if (url.empty() || width <= 0)
        return nullptr;
    // find() keeps a miss from adding an empty inner map.
    const auto byUrl = imgCache_.find(url);
    if (byUrl == imgCache_.end())
        return nullptr;
    const auto byWidth = byUrl->second.find(std::to_string(width));
    return byWidth == byUrl->second.end() ? nullptr : byWidth->second;
}

void ZQCPbBubbleBgViewCache::setPbBubbleBgViewImage(std::shared_ptr<const ui::Image> image, const std::string& url,
                                                    int64_t width) {
    if (!image || url.empty())
        return;
    // Makes the inner map on first use and replaces a picture already kept under the same address
    // and width.
    imgCache_[url][std::to_string(width)] = std::move(image);
}

void ZQCPbBubbleBgViewCache::clearAll() {
    imgCache_.clear();
}
