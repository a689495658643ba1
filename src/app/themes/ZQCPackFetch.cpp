/*
 * Runs one GET and turns the responder's callbacks into progress calls and a single closing call.
 * done_ doubles as the mark of an open fetch: it is emptied before the closing call and by
 * cancel(), after which handleRequest() ignores whatever still arrives.
 */
#include "app/themes/ZQCPackFetch.h"

#include "mxp/core/network/MXPHttpRequest.h"
#include "mxp/core/network/MXPRequestResponder.h"

std::shared_ptr<ZQCPackFetch> ZQCPackFetch::start(const std::string& url, Progress progress, Done done) {
    std::shared_ptr<ZQCPackFetch> fetch(new ZQCPackFetch());
    fetch->progress_ = std::move(progress);
    fetch->done_ = std::move(done);
    // Bound weakly because the fetch owns the responder; a strong binding would keep both alive in
    // a circle.
    fetch->responder_ = MXPRequestResponder::create(base::bindWeak(*fetch, &ZQCPackFetch::handleRequest));
    // If the failure was already reported through handleRequest(), done_ is empty and nothing is
    // reported twice.
    if (!fetch->responder_->GET(url, nullptr, {}))
        if (auto ended = std::exchange(fetch->done_, nullptr))
            ended(nullptr);
    return fetch;
}

ZQCPackFetch::~ZQCPackFetch() {
    if (responder_)
        responder_->cancelRequests();
}

void ZQCPackFetch::cancel() {
    progress_ = nullptr;
    done_ = nullptr;
    if (responder_)
        responder_->cancelRequests();
}

void ZQCPackFetch::handleRequest(const std::shared_ptr<MXPHttpRequest>& request) {
    if (!request || !done_)
        return;
    if (!request->hasEnded()) {
        const auto total = request->downloadTotalBytes();
        // An unknown size gives no progress, which also avoids dividing by zero.
        if (total > 0 && progress_)
            progress_(static_cast<float>(static_cast<double>(request->downloadBytes()) / static_cast<double>(total)));
        return;
    }
    if (request->state() == MXPHttpRequest::kCancelled)
        return;
    // The closing call may drop the owner's last pointer to this fetch; self keeps it alive until
    // the return.
    auto self = base::sharedFrom(*this);
    auto ended = std::exchange(done_, nullptr);
    const auto& response = request->response();
    if (request->state() != MXPHttpRequest::kSucceeded || !response || response->head.statusCode >= 400)
        ended(nullptr);
    else
        ended(&response->body);
}
