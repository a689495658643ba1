// The photo strip's and the hug-picture view's kept pictures. Each picture
// is its own image entry (images are written before the store returns), so
// a slot read back after a killed process holds whole pictures only.
#include "app/photos/ZQCMultiImageView.h"
#include "app/photos/ZQCRoravaPicDisplayView.h"

#include "mxp/core/storage/MXPCache.h"
#include "mxp/core/storage/MXPImageObject.h"

#include "platform/ui/image/Image.h"

namespace {

// Photo 0 of the slot "photos" is stored under "photos_0".
std::string entryKey(const std::string& slot, int32_t index) {
    return slot + "_" + std::to_string(index);
}

// Gives null both for a missing entry and for one that does not hold an image object, so callers
// treat the two alike.
std::shared_ptr<const ui::Image> storedPicture(MXPCache& cache, const std::string& key) {
    const base::Value stored = cache.objectForKey(key);
    const auto object = stored.objectAs<MXPImageObject>();
    return object ? object->image() : nullptr;
}

} // namespace

MXPCache& ZQCMultiImageView::pictureCache() {
    if (!pictureCache_)
        pictureCache_ = std::make_shared<MXPCache>(kCacheNameSpace, kMXPCacheFileOnly);
    return *pictureCache_;
}

MXPCache& ZQCRoravaPicDisplayView::pictureCache() {
    if (!pictureCache_)
        pictureCache_ = std::make_shared<MXPCache>(kCacheNameSpace, kMXPCacheFileOnly);
    return *pictureCache_;
}

// Overwrites the slot from entry 0 and then deletes the rest up to kMaxPhotos. Saving three photos
// over an earlier seven writes entries 0 to 2 and removes 3 to 9, so old photos cannot come back
// on the next load.
void ZQCMultiImageView::saveToCache(const std::string& slot) {
    auto& cache = pictureCache();
    for (int32_t i = 0; i < numOfPhotos(); ++i)
        cache.setObj(base::Value(std::make_shared<MXPImageObject>(photos_[static_cast<size_t>(i)])), entryKey(slot, i));
    // The list ends at the first missing entry.
    for (int32_t i = numOfPhotos(); i < kMaxPhotos; ++i)
        cache.removeObjcetForKey(entryKey(slot, i));
}

void ZQCMultiImageView::loadFromCache(const std::string& slot) {
    auto& cache = pictureCache();
    // Fills the list directly instead of through addPhoto, so a disabled strip loads too and the
    // delegate is told once, not once per photo. An empty slot leaves the strip empty and still
    // reports a change.
    photos_.clear();
    for (int32_t i = 0; i < kMaxPhotos; ++i) {
        auto photo = storedPicture(cache, entryKey(slot, i));
        if (!photo)
            break;
        photos_.push_back(std::move(photo));
    }
    changed();
}

void ZQCMultiImageView::removeCache(const std::string& slot) {
    auto& cache = pictureCache();
    // How many entries were saved is not recorded, so every possible key is removed.
    for (int32_t i = 0; i < kMaxPhotos; ++i)
        cache.removeObjcetForKey(entryKey(slot, i));
    removePhotos();
}

// There is only one picture, so the slot name itself is the key, with no index. Saving without a
// picture deletes the entry, so an older one does not return.
void ZQCRoravaPicDisplayView::saveToCache(const std::string& slot) {
    auto& cache = pictureCache();
    if (roravaImage_)
        cache.setObj(base::Value(std::make_shared<MXPImageObject>(roravaImage_)), slot);
    else
        cache.removeObjcetForKey(slot);
}

// When nothing is stored, the picture on show stays, unlike the strip's load, which empties first.
void ZQCRoravaPicDisplayView::loadFromCache(const std::string& slot) {
    if (auto picture = storedPicture(pictureCache(), slot))
        setRoravaImage(std::move(picture));
}

void ZQCRoravaPicDisplayView::removeCache(const std::string& slot) {
    pictureCache().removeObjcetForKey(slot);
    removePhotos();
}
