#include "app/media/ZQCWebImage.h"

#include "app/media/ZQCWebImageCache.h"

#include "mxp/core/network/MXPHttpRequest.h"
#include "mxp/core/network/MXPRequestResponder.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/ImageView.h"

#include <map>

namespace {

// One download for one view; the view is not kept alive by it.
class ImageDownload final : public base::SharedRoot {
public:
    static std::shared_ptr<ImageDownload> create(const std::shared_ptr<ui::ImageView>& view, std::string url,
                                                 bool toDisk) {
        std::shared_ptr<ImageDownload> download(new ImageDownload(view, std::move(url), toDisk));
        download->responder_ = MXPRequestResponder::create(base::bindWeak(*download, &ImageDownload::handleRequest));
        return download;
    }

    // False when the queue could not take the request.
    bool start() { return responder_->GET(url_, nullptr, {}) != nullptr; }
    void cancel() { responder_->cancelRequests(); }

private:
    ImageDownload(const std::shared_ptr<ui::ImageView>& view, std::string url, bool toDisk)
        : key_(view.get()), view_(view), url_(std::move(url)), toDisk_(toDisk) {}

    void handleRequest(const std::shared_ptr<MXPHttpRequest>& request);

    std::shared_ptr<MXPRequestResponder> responder_;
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
    auto self = base::sharedFrom(*this);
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
        earlier->cancel();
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
    auto download = ImageDownload::create(view, url, toDisk);
    if (download->start())
        downloads()[view.get()] = download;
}

} // namespace ZQCWebImage
