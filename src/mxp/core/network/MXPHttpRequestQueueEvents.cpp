/*
 * Runs requests from start() to their end and answers look-ups over those still held. An
 * asynchronous request waits on a timer, goes to the client, and is driven by events bound to the
 * on... methods; a synchronous one calls the same methods in turn around one blocking call.
 * Membership in requests_ is what marks a request as live: it enters in start() and leaves through
 * remove() on finish, failure or cancel. A responder may cancel from inside a state change, so
 * steps that follow one check contains() again.
 */
#include "mxp/core/network/MXPHttpRequestQueue.h"

#include "mxp/core/network/MXPRequestResponder.h"

#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <utility>

void MXPHttpRequestQueue::start(const std::shared_ptr<MXPHttpRequest>& request, Kind kind, bool sync) {
    // Entered before anything else, so look-ups and cancels also reach a request whose timer has
    // not fired. With sync the delay is ignored.
    requests_.push_back(request);
    if (sync) {
        startSynchronously(request);
        return;
    }
    if (delay_ <= 0) {
        startAsynchronously(request);
        return;
    }
    auto& loop = base::RunLoop::current();
    // A form post made during a scroll starts during it; fetches and uploads
    // wait until the scroll ends.
    auto modes = kind == Kind::FormPost && loop.mode() == base::RunLoopMode::Tracking ? base::RunLoopMode::Common
                                                                                      : base::RunLoopMode::Default;
    // The callback holds queue and request weakly, so a pending start keeps neither alive. The
    // timer is stored on the request for cancelRequest() to stop.
    request->startTimer_ = loop.performAfter(
        delay_,
        [weakQueue = base::weakFrom(*this), weakRequest = std::weak_ptr(request)] {
            auto queue = weakQueue.lock();
            auto request = weakRequest.lock();
            if (queue && request)
                queue->startAsynchronously(request);
        },
        modes);
}

void MXPHttpRequestQueue::startAsynchronously(const std::shared_ptr<MXPHttpRequest>& request) {
    // The timer has done its work; dropping it leaves cancelRequest() nothing to invalidate.
    request->startTimer_.reset();
    if (!contains(*request))
        return;
    const std::weak_ptr<MXPHttpRequestQueue> weakQueue = base::weakFrom(*this);
    const std::weak_ptr<MXPHttpRequest> weakRequest = request;
    // Runs `handle` with the queue and the request while both are alive.
    auto bind = [weakQueue, weakRequest](auto handle) {
        // The two locked pointers live until `handle` returns. That matters when it ends the
        // request: remove() drops the queue's reference while the handler still uses the object.
        return [weakQueue, weakRequest, handle](auto&&... arguments) {
            auto queue = weakQueue.lock();
            auto request = weakRequest.lock();
            if (queue && request)
                handle(*queue, *request, std::forward<decltype(arguments)>(arguments)...);
        };
    };
    net::HttpClient::Events events;
    events.started = bind([](MXPHttpRequestQueue& queue, MXPHttpRequest& request, uint64_t bodyLength) {
        queue.onStarted(request, bodyLength);
    });
    // Captures the request's dnsTime_ holder itself instead of going through bind, so storing the
    // time needs neither queue nor request to be alive.
    events.resolvedHost = [dnsTime = request->dnsTime_](double seconds) {
        dnsTime->store(seconds);
    };
    events.connected = bind([](MXPHttpRequestQueue& queue, MXPHttpRequest& request) { queue.onConnected(request); });
    events.receivedHeaders = bind([](MXPHttpRequestQueue& queue, MXPHttpRequest&, const net::HttpResponseHead& head) {
        queue.onReceivedHeaders(head);
    });
    events.progressed = bind([](MXPHttpRequestQueue&, MXPHttpRequest& request, uint64_t, std::optional<uint64_t>) {
        request.updateRecvProgress();
    });
    events.sendProgressed = bind([](MXPHttpRequestQueue&, MXPHttpRequest& request, uint64_t sent, uint64_t) {
        request.updateSendProgress(sent);
    });
    events.finished = bind([](MXPHttpRequestQueue& queue, MXPHttpRequest& request, net::HttpResponse response) {
        queue.onFinished(request, std::move(response));
    });
    events.failed = bind([](MXPHttpRequestQueue& queue, MXPHttpRequest& request, const base::Error& error) {
        queue.onFailed(request, error);
    });
    // Kept so that cancelRequest() can stop the transfer. It stays empty during the delay and for
    // a synchronous request.
    request->handle_ = client().start(request->request(), std::move(events));
}

// Works on a copy of the HTTP request, and encodes the body here only to learn its length for
// onStarted().
void MXPHttpRequestQueue::startSynchronously(const std::shared_ptr<MXPHttpRequest>& request) {
    const auto http = request->request();
    onStarted(*request, net::encodeBody(http).bytes.size());
    // The responder may have cancelled it on hearing it started.
    if (!contains(*request))
        return;
    auto reply = client().startSynchronous(http);
    // A request cancelled during the blocking call has already been given its end state, so its
    // reply is dropped.
    if (!contains(*request))
        return;
    if (!reply.ok()) {
        onFailed(*request, std::move(reply).error());
        return;
    }
    onConnected(*request);
    // Must precede onFinished(), which adds the header length stored here to the received size.
    onReceivedHeaders(reply.value().head);
    onFinished(*request, std::move(reply).value());
}

// The sizes are set before the state changes, so a responder told of kSending can read them. With
// 200 header bytes and a 50-byte body transSendSize_ is 250, while bytesUpload_ grows by 50 only.
void MXPHttpRequestQueue::onStarted(MXPHttpRequest& request, uint64_t bodyLength) {
    request.postLength_ = bodyLength;
    request.transSendSize_ = request.getRequestHeaderLen() + bodyLength;
    request.changeState(MXPHttpRequest::kSending);
    bytesUpload_ += bodyLength;
}

void MXPHttpRequestQueue::onConnected(MXPHttpRequest& request) {
    request.changeState(MXPHttpRequest::kReceiving);
}

void MXPHttpRequestQueue::onReceivedHeaders(const net::HttpResponseHead& head) {
    bytesresponseHeader_ = MXPHttpRequest::getResponseHeaderLen(head.headers);
}

// The body counts as downloaded even when the request has left the queue meanwhile. Only status
// 200 succeeds: a 204 or 404 ends as kFailed, with its response kept on the request. remove()
// follows the state change, so a responder hearing of the end still finds the request in the
// queue.
void MXPHttpRequestQueue::onFinished(MXPHttpRequest& request, net::HttpResponse response) {
    bytesDownload_ += response.rawBody.size();
    if (!contains(request))
        return;
    request.transReceiveSize_ = response.rawBody.size() + bytesresponseHeader_;
    const bool succeeded = response.head.statusCode == 200;
    request.response_ = std::move(response);
    request.changeState(succeeded ? MXPHttpRequest::kSucceeded : MXPHttpRequest::kFailed);
    remove(request);
}

// For errors from the client, where there is no reply to keep. Code and error are stored before
// the state change so that the responder can read them.
void MXPHttpRequestQueue::onFailed(MXPHttpRequest& request, base::Error error) {
    if (!contains(request))
        return;
    request.errorCode_ = -1;
    request.libraryError_ = std::move(error);
    request.changeState(MXPHttpRequest::kFailed);
    remove(request);
}

// Taken by value so that the request outlives remove(), even if the queue held the last other
// reference.
void MXPHttpRequestQueue::cancelRequest(std::shared_ptr<MXPHttpRequest> request) {
    if (!request)
        return;
    if (auto timer = std::exchange(request->startTimer_, nullptr))
        timer->invalidate();
    if (!contains(*request))
        return;
    // Relies on the unfinished states being numbered up to kReceiving. A request cancelled from
    // within its own end notice skips this block and keeps its end state.
    if (request->state() <= MXPHttpRequest::kReceiving) {
        if (request->handle_)
            client().cancelSilently(request->handle_);
        request->changeState(MXPHttpRequest::kCancelled);
    }
    // Cleared only after the state change; done earlier, the responder would not hear of the
    // cancel.
    request->setResponder({});
    remove(*request);
}

void MXPHttpRequestQueue::cancelRequestByResponder(const MXPRequestResponder* responder) {
    for (const auto& request : requests({}, responder))
        cancelRequest(request);
}

void MXPHttpRequestQueue::cancelAllRequests() {
    // Iterates over a copy because cancelRequest() erases from requests_. A request that a
    // responder starts meanwhile is not in the copy and stays queued.
    const auto all = requests_;
    for (const auto& request : all)
        cancelRequest(request);
}

bool MXPHttpRequestQueue::requesting(const std::string& url, const MXPRequestResponder* responder) const {
    return !requests(url, responder).empty();
}

MXPHttpRequestQueue::Requests MXPHttpRequestQueue::requests(const std::string& url,
                                                            const MXPRequestResponder* responder) const {
    Requests found;
    for (const auto& request : requests_) {
        if (!url.empty() && request->request().url != url)
            continue;
        if (responder && request->responder().get() != responder)
            continue;
        found.push_back(request);
    }
    return found;
}

// Compares addresses, so two requests for the same URL stay distinct.
bool MXPHttpRequestQueue::contains(const MXPHttpRequest& request) const {
    return std::any_of(requests_.begin(), requests_.end(), [&](const auto& held) { return held.get() == &request; });
}

void MXPHttpRequestQueue::remove(const MXPHttpRequest& request) {
    std::erase_if(requests_, [&](const auto& held) { return held.get() == &request; });
}
