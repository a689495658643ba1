/*
 * Connects a browser photo to the shared web image manager. A load request goes to the manager
 * with the photo as its delegate, and the answer comes back through loadFinish, which stores the
 * picture and reports completion. The loading-in-progress flag ties these steps together.
 */
#include "app/photos/ZQCPhoto.h"

#include "app/media/ZQCWebImageManager.h"

#include "platform/base/RunLoop.h"

std::shared_ptr<ZQCPhoto> ZQCPhoto::photoWithURL(std::string url) {
    return std::shared_ptr<ZQCPhoto>(new ZQCPhoto(std::move(url)));
}

std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> ZQCPhoto::photosWithURLs(const std::vector<std::string>& urls) {
    std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos;
    for (const auto& url : urls) {
        if (!url.empty())
            photos.push_back(photoWithURL(url));
    }
    return photos;
}

void ZQCPhoto::loadUnderlyingImageAndNotify() {
    const auto url = getPhotoURLString();
    // With a picture already there, or no address to fetch, the base class handles the request and
    // the manager is not asked.
    if (underlyingImage() || !url || url->empty()) {
        ZQCBrowserPhoto::loadUnderlyingImageAndNotify();
        return;
    }
    if (isLoadingImageInProgress())
        return;
    // While this is set, a second request returns early, an unload cancels the running load, and
    // loadFinish accepts the answer.
    setIsLoadingImageInProgress(true);
    ZQCWebImageManager::sharedInstance()->loadImageWithURL(
        *url, std::shared_ptr<ZQCWebImageManagerDelegate>(base::sharedFrom(*this)));
}

void ZQCPhoto::unloadUnderlyingImage() {
    if (isLoadingImageInProgress())
        ZQCWebImageManager::sharedInstance()->cancelLoad(this);
    ZQCBrowserPhoto::unloadUnderlyingImage();
}

void ZQCPhoto::loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) {
    auto picture = ZQCImageLoadDescription::loadedImage(success, description);
    // A memory hit answers inside the load call; the page asking is put in
    // place first, so the end is told on a later turn.
    base::RunLoop::main().dispatch([weak = base::weakFrom(*this), picture] {
        auto self = weak.lock();
        // By this later turn the photo may be freed or no longer loading; the answer is then
        // dropped.
        if (!self || !self->isLoadingImageInProgress())
            return;
        // The picture and its loaded mark go in before completion is reported, so whoever is told
        // can read them. A failed load stores null and false.
        self->setUnderlyingImage(picture);
        self->setImageLoaded(picture != nullptr);
        self->imageLoadingComplete();
    });
}

void ZQCPhoto::webImageManagerCurrentProgress(uint64_t received, int64_t expected) {
    // Without a known total there is no fraction to report. 512 bytes of 2048 give 0.25.
    if (expected > 0 && progressUpdateBlock())
        progressUpdateBlock()(static_cast<double>(received) / static_cast<double>(expected));
}
