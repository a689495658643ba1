#include "platform/net/HttpClient.h"

#include "platform/net/HttpCall.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpWorker.h"

#include "platform/base/RunLoop.h"

#include <future>

namespace net {

HttpClient& HttpClient::shared() {
    static auto* client = new HttpClient;
    return *client;
}

HttpClient::HttpClient() : HttpClient(Options()) {
}

HttpClient::HttpClient(Options options) : options_(std::move(options)) {
    // Settles which thread is the main one before the worker could ask.
    base::RunLoop::main();
    worker_ = std::make_unique<HttpWorker>(options_);
}

HttpClient::~HttpClient() = default;

HttpHandle HttpClient::start(HttpRequest request, Events events) {
    const auto handle = worker_->nextHandle();
    worker_->submit(std::make_shared<HttpCall>(handle, std::move(request), std::move(events)));
    return handle;
}

base::Result<HttpResponse> HttpClient::startSynchronous(HttpRequest request) {
    if (worker_->isWorkerThread())
        return HttpError::make(HttpError::kBadRequest, "a synchronous request cannot wait on the client's own thread");
    HttpCall::Promise promise;
    auto reply = promise.get_future();
    worker_->submit(std::make_shared<HttpCall>(worker_->nextHandle(), std::move(request), std::move(promise)));
    return reply.get();
}

void HttpClient::cancel(HttpHandle handle) {
    worker_->cancel(handle, true);
}

void HttpClient::cancelSilently(HttpHandle handle) {
    worker_->cancel(handle, false);
}

void HttpClient::shutDown() {
    worker_->stop();
}

void HttpClient::resetForTesting() {
    worker_ = std::make_unique<HttpWorker>(options_);
}

double HttpClient::averageBandwidth() const {
    return worker_->averageBandwidth();
}

} // namespace net
