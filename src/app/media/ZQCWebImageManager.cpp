#include "app/media/ZQCWebImageManager.h"

#include "app/media/ZQCWebImageCache.h"

#include "mxp/core/network/MXPHttpRequest.h"
#include "mxp/core/network/MXPRequestResponder.h"

#include "platform/base/RunLoop.h"
#include "platform/base/SharedRoot.h"
#include "platform/ui/image/ImageDecoder.h"

#include <map>

namespace {

// One load for one delegate; the delegate is not kept alive by it.
class ManagedImageLoad final : public base::SharedRoot {
public:
    static std::shared_ptr<ManagedImageLoad> create(const std::shared_ptr<ZQCWebImageManagerDelegate>& delegate,
                                                    std::string url) {
        std::shared_ptr<ManagedImageLoad> load(new ManagedImageLoad(delegate, std::move(url)));
        load->responder_ = MXPRequestResponder::create(base::bindWeak(*load, &ManagedImageLoad::handleRequest));
        return load;
    }

    bool start() { return responder_->GET(url_, nullptr, {}) != nullptr; }
    void cancel() { responder_->cancelRequests(); }
    // Ends the load and tells the delegate, once.
    void finish(const std::shared_ptr<const ui::Image>& image);

private:
    ManagedImageLoad(const std::shared_ptr<ZQCWebImageManagerDelegate>& delegate, std::string url)
        : key_(delegate.get()), delegate_(delegate), url_(std::move(url)) {}

    void handleRequest(const std::shared_ptr<MXPHttpRequest>& request);

    std::shared_ptr<MXPRequestResponder> responder_;
    const ZQCWebImageManagerDelegate* key_;
    std::weak_ptr<ZQCWebImageManagerDelegate> delegate_;
    std::string url_;
};

std::map<const ZQCWebImageManagerDelegate*, std::shared_ptr<ManagedImageLoad>>& managedLoads() {
    static auto* map = new std::map<const ZQCWebImageManagerDelegate*, std::shared_ptr<ManagedImageLoad>>();
    return *map;
}

void ManagedImageLoad::finish(const std::shared_ptr<const ui::Image>& image) {
    auto self = base::sharedFrom(*this);
    auto it = managedLoads().find(key_);
    if (it == managedLoads().end() || it->second != self)
        return;
    managedLoads().erase(it);
    if (image)
        ZQCWebImageCache::sharedImageCache().storeImage(image, url_, false);
    if (auto delegate = delegate_.lock())
        delegate->loadFinish(image);
}

void ManagedImageLoad::handleRequest(const std::shared_ptr<MXPHttpRequest>& request) {
    if (!request->hasEnded())
        return;
    std::shared_ptr<const ui::Image> image;
    if (request->state() == MXPHttpRequest::kSucceeded && request->responseStatusCode() == 200 &&
        request->response())
        image = ui::ImageDecoder::decode(request->response()->body);
    finish(image);
}

} // namespace

void ZQCWebImageManager::loadImageWithURL(const std::string& url,
                                          const std::shared_ptr<ZQCWebImageManagerDelegate>& delegate) {
    if (!delegate)
        return;
    cancelLoad(delegate.get());
    auto load = ManagedImageLoad::create(delegate, url);
    managedLoads()[delegate.get()] = load;
    auto cached = url.empty() ? nullptr : ZQCWebImageCache::sharedImageCache().imageFromMemoryCacheForKey(url);
    if (cached || url.empty() || !load->start()) {
        // Answered on the next turn, as a network answer would be.
        std::weak_ptr<ManagedImageLoad> weak = load;
        base::RunLoop::main().post([weak, cached] {
            if (auto pending = weak.lock())
                pending->finish(cached);
        });
    }
}

void ZQCWebImageManager::cancelLoad(const ZQCWebImageManagerDelegate* delegate) {
    auto it = managedLoads().find(delegate);
    if (it == managedLoads().end())
        return;
    auto load = it->second;
    managedLoads().erase(it);
    load->cancel();
}

size_t ZQCWebImageManager::pendingLoadCount() {
    return managedLoads().size();
}
