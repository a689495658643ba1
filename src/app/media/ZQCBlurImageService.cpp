/*
 * Blurs pictures and puts the result in image views. A request by address is answered from the
 * memory cache or recorded in infos_ and handed to the load manager. loadFinish then matches the
 * loaded picture to its record by address and passes it to blurImage, which blurs on a global
 * queue and returns to the main thread to store and show the result. The records and the cache
 * have no lock, so they are touched on the main thread.
 */
#include "app/media/ZQCBlurImageService.h"

#include "app/media/ZQCWebImageManager.h"

#include "mxp/core/storage/MXPCache.h"
#include "mxp/core/storage/MXPImageObject.h"
#include "mxp/ui/MXPExtensionImageBlur.h"
#include "mxp/ui/MXPExtensionImageColor.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/image/ImageView.h"

#include <algorithm>
#include <cmath>

namespace {

// Whether the picture's mean colour is, within the tolerance, the filter
// colour: such pictures (a plain default portrait) are not blurred.
bool matchesFilter(const ui::Image& image, const ui::Color& filter) {
    // The three component differences are added up, so 0.03, 0.04 and 0.02 give 0.09 and match,
    // while 0.05 in each gives 0.15 and does not. Alpha is not compared.
    const auto mean = MXPExtension::averageColor(image);
    const float difference = std::fabs(static_cast<float>(mean.red - filter.red)) +
                             std::fabs(static_cast<float>(mean.green - filter.green)) +
                             std::fabs(static_cast<float>(mean.blue - filter.blue));
    return difference <= ZQCBlurImageService::kFilterTolerance;
}

} // namespace

ZQCBlurImageService::ZQCBlurImageService()
    : resultsCache_(std::make_unique<MXPCache>(kCacheNameSpace, kMXPCacheMemoryOnly)) {
}

// Loads under way are not cancelled; an answer that comes later finds no record and is dropped by
// loadFinish.
void ZQCBlurImageService::resetForTesting() {
    infos_.clear();
    resultsCache_->removeAllInMemory();
}

std::shared_ptr<const ui::Image> ZQCBlurImageService::cachedImage(const std::string& key) const {
    const base::Value cached = resultsCache_->objectForKeyOnlyInMemory(key);
    auto object = cached.objectAs<MXPImageObject>();
    return object ? object->image() : nullptr;
}

bool ZQCBlurImageService::existBlurImageWithURLString(const std::string& url) const {
    return std::any_of(infos_.begin(), infos_.end(), [&](const ItemInfo& item) { return item.urlString == url; });
}

void ZQCBlurImageService::blurImageWithURLString(const std::string& url,
                                                 const std::shared_ptr<ui::ImageView>& imageView, bool animated,
                                                 bool cache, std::optional<ui::Color> filterColor) {
    if (url.empty())
        return;
    // Looked up before the duplicate check, so a second view asking for a recorded address still
    // gets its picture once the blur is cached.
    if (auto cached = cachedImage(url)) {
        setBlurResultImage(cached, imageView, animated);
        return;
    }
    if (!imageView || existBlurImageWithURLString(url))
        return;
    // Recorded before the load starts, because loadFinish ignores an address that has no record.
    infos_.push_back({url, imageView, imageView.get(), animated, cache, filterColor});
    ZQCWebImageManager::sharedInstance()->loadImageWithURL(
        url, std::shared_ptr<ZQCWebImageManagerDelegate>(base::sharedFrom(*this)));
}

void ZQCBlurImageService::loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) {
    if (!success || description->content_type == 1 || !description->imageData || !description->imageData->image())
        return;
    auto item = std::find_if(infos_.begin(), infos_.end(),
                             [&](const ItemInfo& info) { return info.urlString == description->srcURL; });
    if (item == infos_.end())
        return;
    // Without a key blurImage neither reads nor fills the cache.
    std::optional<std::string> key;
    if (item->shouldCache)
        key = item->urlString;
    // If the view has gone, lock gives null and blurImage stops before any blurring.
    blurImage(description->imageData->image(), item->imageView.lock(), item->animated, key, item->filterColor);
}

void ZQCBlurImageService::blurImage(const std::shared_ptr<const ui::Image>& image,
                                    const std::shared_ptr<ui::ImageView>& imageView, bool animated,
                                    const std::optional<std::string>& imageCacheKey,
                                    std::optional<ui::Color> filterColor) {
    if (!base::RunLoop::isMainThread())
        return;
    if (imageCacheKey) {
        if (auto cached = cachedImage(*imageCacheKey)) {
            setBlurResultImage(cached, imageView, animated);
            return;
        }
    }
    if (!imageView || !image)
        return;
    // Weak references, so a queued blur keeps neither the view nor the service alive; the source
    // picture is held strongly because the worker reads it.
    std::weak_ptr<ui::ImageView> weakView = imageView;
    auto weakSelf = base::weakFrom(*this);
    base::DispatchQueue::global()->async([image, weakView, weakSelf, animated, imageCacheKey, filterColor] {
        // A match leaves the view as it is and caches nothing, so the next request compares the
        // colour again.
        if (filterColor && matchesFilter(*image, *filterColor))
            return;
        auto blurred = MXPExtension::applyBlurWithRadius(*image, kBlurRadius, kBlurIterations, ui::Color::clear(),
                                                         kSaturationDeltaFactor);
        if (!blurred)
            return;
        // The result is stored even when the view has gone, and shown even when the service has
        // gone, since setBlurResultImage is static.
        base::RunLoop::main().dispatch([blurred, weakView, weakSelf, animated, imageCacheKey] {
            if (auto self = weakSelf.lock(); self && imageCacheKey)
                self->resultsCache_->setObj(std::make_shared<MXPImageObject>(blurred), *imageCacheKey);
            setBlurResultImage(blurred, weakView.lock(), animated);
        });
    });
}

void ZQCBlurImageService::setBlurResultImage(const std::shared_ptr<const ui::Image>& image,
                                             const std::shared_ptr<ui::ImageView>& imageView, bool animated) {
    // Compares pointers, not pixels: showing the same cached picture again does not restart the
    // fade.
    if (!imageView || imageView->image() == image)
        return;
    if (!animated) {
        imageView->setImage(image);
        return;
    }
    ui::ViewAnimation::transition(imageView, 1.0,
                                  ui::AnimationOption::TransitionCrossDissolve | ui::AnimationOption::CurveEaseInOut,
                                  [imageView, image] { imageView->setImage(image); });
}

void ZQCBlurImageService::cleanWithImageView(const ui::ImageView* imageView) {
    if (!imageView)
        return;
    auto manager = ZQCWebImageManager::sharedInstance();
    std::erase_if(infos_, [&](const ItemInfo& item) {
        // The raw pointer is only compared, never followed, so records are still found once the
        // weak pointer has expired, for instance during the view's destruction.
        if (item.viewKey != imageView)
            return false;
        manager->cancelLoadWithURL(item.urlString, this);
        resultsCache_->removeObjcetForKey(item.urlString);
        return true;
    });
}

// Drops the stored blur only. A record for the same address stays in infos_ and keeps blocking new
// loads until its view is cleaned.
void ZQCBlurImageService::cleanWithKey(const std::string& key) {
    resultsCache_->removeObjcetForKey(key);
}
