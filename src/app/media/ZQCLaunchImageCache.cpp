#include "app/media/ZQCLaunchImageCache.h"

#include "app/database/ZQCDBService.h"
#include "app/settings/ZQCSyncSettings.h"

#include "mxp/core/network/MXPHttpRequest.h"
#include "mxp/core/network/MXPRequestResponder.h"
#include "mxp/core/storage/MXPCache.h"

std::shared_ptr<ZQCLaunchImageCache> ZQCLaunchImageCache::initWithUrl(std::string url,
                                                                      std::weak_ptr<ZQCSyncSettings> delegate,
                                                                      double startTime, double endTime,
                                                                      double duration) {
    std::shared_ptr<ZQCLaunchImageCache> cache(new ZQCLaunchImageCache());
    cache->url_ = std::move(url);
    cache->delegate_ = std::move(delegate);
    cache->startTime_ = startTime;
    cache->endTime_ = endTime;
    cache->duration_ = duration;
    cache->responder_ = MXPRequestResponder::create(base::bindWeak(*cache, &ZQCLaunchImageCache::handleRequest));
    return cache;
}

void ZQCLaunchImageCache::startDownloadADImage() {
    if (url_.empty()) {
        finish();
        return;
    }
    if (auto holder = delegate_.lock(); holder && holder->configInfo) {
        holder->configInfo->adImageDownloaded = false;
        ZQCDBService::sharedInstance()->saveConfigData(*holder->configInfo);
    }
    request_ = responder_->GET(url_, nullptr, {});
    if (!request_)
        finish();
}

void ZQCLaunchImageCache::handleRequest(const std::shared_ptr<MXPHttpRequest>& request) {
    if (!request || request != request_)
        return;
    if (!request->hasEnded())
        return;
    const auto state = request->state();
    request_.reset();
    const auto& response = request->response();
    if (state == MXPHttpRequest::kSucceeded && response && response->head.statusCode == 200 &&
        !response->body.empty()) {
        MXPCache(kCacheNameSpace, kMXPCacheFileOnly).setObj(response->body, url_);
        // The next sync that names the same picture then has nothing to fetch.
        if (auto holder = delegate_.lock(); holder && holder->configInfo) {
            holder->configInfo->adImageDownloaded = true;
            ZQCDBService::sharedInstance()->saveConfigData(*holder->configInfo);
        }
    }
    finish();
}

void ZQCLaunchImageCache::finish() {
    // The holder drops its reference here; stay alive until we return.
    auto self = base::sharedFrom(*this);
    if (auto holder = delegate_.lock())
        holder->downloadRelease();
}
