#include "app/media/ZQCWebImage.h"

#include "app/media/ZQCWebImageCache.h"

#include "mxp/core/network/MXPHttpRequest.h"
#include "mxp/core/network/MXPRequestResponder.h"

#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/ImageView.h"

#include <map>

namespace {

// One download for one view; the view is not kept alive by it.
class ImageDownload final : public MXPRequestResponder {
public:
    ImageDownload(const std::shared_ptr<ui::ImageView>& view, std::string url, bool toDisk)
        : key_(view.get()), view_(view), url_(std::move(url)), toDisk_(toDisk) {}

    void handleRequest(const std::shared_ptr<MXPHttpRequest>& request) override;

private:
    // The view's entry in the table of loads; the view itself may be gone.
    const ui::ImageView* key_;
    std::weak_ptr<ui::ImageView> view_;
    std::string url_;
    bool toDisk_;
};

// The load under way for each view.
std::map<const ui::ImageView*, std::shared_ptr<ImageDownload>>& downloads() {
    static auto* map = new std::map<const ui::ImageView*, std::shared_ptr<ImageDownload>>();
    return *map;
}

void ImageDownload::handleRequest(const std::shared_ptr<MXPHttpRequest>& request) {
    if (!request->hasEnded())
        return;
    auto self = std::static_pointer_cast<ImageDownload>(shared_from_this());
    auto it = downloads().find(key_);
    if (it != downloads().end() && it->second == self)
        downloads().erase(it);
    if (request->state() != MXPHttpRequest::kSucceeded || request->responseStatusCode() != 200)
        return;
    auto image = ui::ImageDecoder::decode(request->response()->body);
    if (!image)
        return;
    ZQCWebImageCache::sharedImageCache().storeImage(image, url_, toDisk_);
    if (auto view = view_.lock())
        view->setImage(image);
}

} // namespace

namespace ZQCWebImage {

void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                     std::shared_ptr<const ui::Image> placeholder, const std::shared_ptr<base::Dictionary>& options) {
    if (!view)
        return;
    if (auto it = downloads().find(view.get()); it != downloads().end()) {
        auto earlier = it->second;
        downloads().erase(it);
        earlier->cancelRequests();
    }
    view->setImage(std::move(placeholder));
    if (url.empty())
        return;
    auto& cache = ZQCWebImageCache::sharedImageCache();
    auto image = cache.imageFromMemoryCacheForKey(url);
    if (!image)
        image = cache.imageFromDiskCacheForKey(url);
    if (image) {
        view->setImage(image);
        return;
    }
    const bool toDisk = !options || options->get(kCacheOptionsKey).int64Value() != kCacheMemoryOnly;
    auto download = std::make_shared<ImageDownload>(view, url, toDisk);
    if (download->GET(url, nullptr, {}))
        downloads()[view.get()] = download;
}

} // namespace ZQCWebImage
