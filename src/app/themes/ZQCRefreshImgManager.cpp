/*
 * Downloads one picture pack at a time and keeps the bytes of the last complete one in memory. The
 * download call remembers the address and the request, and handleRequest() accepts only that
 * request's end. A request_ that is set is what marks a download as running.
 */
#include "app/themes/ZQCRefreshImgManager.h"

#include "app/network/ZQCReachabilityService.h"
#include "app/request/ZQCToastPresenter.h"

#include "mxp/core/network/MXPHttpRequest.h"
#include "mxp/core/network/MXPRequestResponder.h"

#include "platform/base/AppHome.h"
#include "platform/base/FileManager.h"

// The one instance is never destroyed, so its responder may call it directly.
ZQCRefreshImgManager::ZQCRefreshImgManager()
    : responder_(MXPRequestResponder::create([this](const auto& request) { handleRequest(request); })) {
}

void ZQCRefreshImgManager::downloadRefreshImgWithRefreshImgURL(const std::optional<std::string>& url) {
    if (!url || url->empty())
        return;
    if (!ZQCReachabilityService::sharedInstance()->isReachable()) {
        ZQCToastPresenter::current().showAttention(kNoNetworkText);
        return;
    }
    responder_->cancelRequests();
    requestURL_ = *url;
    // A request that cannot start leaves request_ null, so isDownloading() answers false.
    request_ = responder_->GET(*url, nullptr, {});
}

void ZQCRefreshImgManager::handleRequest(const std::shared_ptr<MXPHttpRequest>& request) {
    // A late callback of a replaced request differs from request_ and is dropped; otherwise its
    // bytes would be filed under the newer address.
    if (!request || request != request_)
        return;
    if (!request->hasEnded())
        return;
    const auto state = request->state();
    // Cleared before the result is judged, so a failed download also ends isDownloading().
    request_.reset();
    const auto& response = request->response();
    // Any status but 200 counts as failure, and the pack that arrived earlier stays with its
    // address.
    if (state != MXPHttpRequest::kSucceeded || !response || response->head.statusCode != 200)
        return;
    packURL_ = requestURL_;
    packData_ = response->body;
}

void ZQCRefreshImgManager::resetForTesting() {
    responder_->cancelRequests();
    request_.reset();
    requestURL_.clear();
    packURL_.reset();
    packData_.reset();
}

std::filesystem::path ZQCRefreshImgManager::refreshImgPath() {
    const auto home = base::AppHome::current();
    // Without an app home the path is empty and no folder is made.
    if (!home)
        return {};
    const auto folder = home->library() / "ZQCRefreshImgRoot" / "ZQCRefreshImgs";
    // A folder that cannot be made leaves the header without pictures.
    (void)base::FileManager::createDirectory(folder);
    return folder;
}
