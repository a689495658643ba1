/*
 * Creates photos from a picture, a file path or an address and runs their load cycle.
 * loadUnderlyingImageAndNotify() picks the route by what the photo holds, and the routes completed
 * here meet in imageLoadingComplete(), which clears the loading flag and tells observers. File
 * work runs on a global queue, while the photo's own fields are written back on the main queue.
 */
#include "app/widgets/ZQCBrowserPhoto.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/image/ImageDecoder.h"

namespace {

// The same bound the picture pipeline puts on a picture's bytes.
constexpr uint64_t kMaxPhotoFileBytes = 24ull << 20;

} // namespace

std::shared_ptr<ZQCBrowserPhoto> ZQCBrowserPhoto::photoWithImage(std::shared_ptr<const ui::Image> image) {
    // The constructor is protected, which std::make_shared could not reach, hence the plain new.
    auto photo = std::shared_ptr<ZQCBrowserPhoto>(new ZQCBrowserPhoto());
    photo->underlyingImage_ = std::move(image);
    return photo;
}

std::shared_ptr<ZQCBrowserPhoto> ZQCBrowserPhoto::photoWithFilePath(std::string path) {
    auto photo = std::shared_ptr<ZQCBrowserPhoto>(new ZQCBrowserPhoto());
    photo->photoPath_ = std::move(path);
    return photo;
}

std::shared_ptr<ZQCBrowserPhoto> ZQCBrowserPhoto::photoWithURL(std::string url) {
    auto photo = std::shared_ptr<ZQCBrowserPhoto>(new ZQCBrowserPhoto());
    photo->photoURL_ = std::move(url);
    return photo;
}

std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>>
ZQCBrowserPhoto::photosWithImages(const std::vector<std::shared_ptr<const ui::Image>>& images) {
    std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos;
    for (const auto& image : images) {
        if (image)
            photos.push_back(photoWithImage(image));
    }
    return photos;
}

std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>>
ZQCBrowserPhoto::photosWithFilePaths(const std::vector<std::string>& paths) {
    std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos;
    // Unlike addresses, empty paths are kept, so index i here matches index i in paths.
    for (const auto& path : paths)
        photos.push_back(photoWithFilePath(path));
    return photos;
}

std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>>
ZQCBrowserPhoto::photosWithURLs(const std::vector<std::string>& urls) {
    std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos;
    for (const auto& url : urls) {
        // Skipping shifts later entries: "a", "", "b" gives two photos, with "b" at index 1.
        if (!url.empty())
            photos.push_back(photoWithURL(url));
    }
    return photos;
}

void ZQCBrowserPhoto::loadUnderlyingImageAndNotify() {
    // A second request during a load is dropped; the one notification serves both askers.
    if (loadingInProgress_)
        return;
    loadingInProgress_ = true;
    if (photoPath_ && !underlyingImage_) {
        loadImageFromFileAsync();
    } else if (photoURL_ && !underlyingImage_) {
        // Downloading is the subclass's; the photo stays loading here.
    } else {
        // On a later turn, so that the page asking has been put in place.
        base::DispatchQueue::main()->async([self = base::sharedFrom(*this)] { self->imageLoadingComplete(); });
    }
}

void ZQCBrowserPhoto::unloadUnderlyingImage() {
    // Cleared so that a later load request is not turned away.
    loadingInProgress_ = false;
    if (photoPath_ || photoURL_)
        underlyingImage_.reset();
}

void ZQCBrowserPhoto::imageLoadingComplete() {
    // Cleared before posting, so an observer may start another load from its handler.
    loadingInProgress_ = false;
    base::NotificationCenter::defaultCenter().post(kLoadingDidEndNotification,
                                                   base::sharedFrom<ZQCBrowserPhotoProtocol>(*this));
}

void ZQCBrowserPhoto::loadImageFromFileAsync() {
    auto self = base::sharedFrom(*this);
    // The path is copied so the worker never reads the member; self keeps the photo alive until
    // the result lands.
    base::DispatchQueue::global()->async([self, path = *photoPath_] {
        std::shared_ptr<const ui::Image> image;
        // A failed read leaves the image null, and the load still ends with the notification.
        if (auto bytes = base::FileManager::readFile(path, kMaxPhotoFileBytes); bytes.ok())
            image = ui::ImageDecoder::decode(bytes.value());
        base::DispatchQueue::main()->async([self, image] {
            // Stored before the notification, so observers already find the picture.
            self->underlyingImage_ = image;
            self->imageLoadingComplete();
        });
    });
}
