#pragma once

#include "platform/base/InFlight.h"
#include "platform/base/SharedRoot.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PreparedRequest.h"

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace net {

// One request from start to its single end, shared by the caller's thread,
// the worker and the main loop. It alone decides which event may still be
// delivered: once closed (ended, cancelled) nothing more gets through.
class HttpCall final : public base::SharedRoot {
public:
    using Promise = std::promise<base::Result<HttpResponse>>;

    HttpCall(HttpHandle handle, HttpRequest&& request, HttpClient::Events&& events);
    HttpCall(HttpHandle handle, HttpRequest&& request, Promise&& promise);

    HttpHandle handle() const { return handle_; }
    const HttpRequest& request() const { return request_; }
    bool isClosed() const;

    // What the caller's thread works out before handing the call to the
    // worker; after that the worker's alone.
    void prepare(const CookieStore& cookies, bool clientAllowsPlainHttp) {
        prepared_.emplace(request_, cookies, clientAllowsPlainHttp, wantsData_);
    }
    PreparedRequest& prepared() { return *prepared_; }

    // Worker side.
    // A call waiting for a free transfer slot is not in flight: a slot frees
    // only when a transfer on the wire ends, which is. It is again once it
    // goes on the wire.
    void waitForSlot() { inFlight_.release(); }
    void leaveLine();
    void notifyStarted(uint64_t bodyLength);
    void notifyResolvedHost(double seconds);
    void notifyConnected();
    void notifyHeaders(const HttpResponseHead& head);
    void notifyProgress(uint64_t received, std::optional<uint64_t> total);
    void notifySendProgress(uint64_t sent, uint64_t total);
    void notifyData(const uint8_t* bytes, size_t length);
    bool streamsBody() const { return wantsData_; }
    void complete(base::Result<HttpResponse> result);

    // Any thread: closes the call; reports the cancel when `report`. False
    // when it had already ended.
    bool cancel(bool report);

    // While one is open on a thread, deliveries made there wait in it and
    // reach the main loop together, as one task running them in the order
    // they were made, when it is flushed or closed: the worker opens one per
    // round of its loop, so a burst of replies costs the main loop one
    // wake-up instead of one per event. Nests; cancels never wait in one.
    class DeliveryBatch {
    public:
        DeliveryBatch();
        ~DeliveryBatch();
        DeliveryBatch(const DeliveryBatch&) = delete;
        DeliveryBatch& operator=(const DeliveryBatch&) = delete;
        void flush();

    private:
        friend class HttpCall;
        struct Entry;
        std::vector<Entry> entries_;
        DeliveryBatch* previous_;
    };

private:
    using Delivery = std::function<void(HttpClient::Events&)>;

    // Runs `delivery` on the main loop unless the call closed before then; a
    // final delivery closes it.
    void deliver(Delivery delivery, bool final);
    // The main loop's side of deliver().
    void run(const Delivery& delivery, bool final);

    const HttpHandle handle_;
    const HttpRequest request_;
    const bool synchronous_;
    std::optional<PreparedRequest> prepared_;

    mutable std::mutex mutex_;
    bool closed_ = false;
    std::optional<Promise> promise_;
    // The outcome on its way to the main loop: written on the worker before
    // its delivery is queued, read by that delivery.
    std::optional<base::Result<HttpResponse>> outcome_;
    // Touched only on the main loop, which also lets them go when the call
    // ends (never on the worker, whichever thread frees the call). None for
    // a synchronous call.
    std::optional<HttpClient::Events> events_;
    // An asynchronous call is in flight until its last event has run on the
    // main loop (or its cancellation has reached it), but for its wait for a
    // slot.
    base::InFlight::Token inFlight_;
    // Copied apart: called on the worker while the main loop owns events_.
    const std::function<void(double)> resolvedHost_;
    // Which events anyone listens to: the others are never sent to the loop.
    const bool wantsStarted_ = false;
    const bool wantsConnected_ = false;
    const bool wantsHeaders_ = false;
    const bool wantsProgress_ = false;
    const bool wantsSendProgress_ = false;
    const bool wantsData_ = false;

    bool connectedReported_ = false; // worker only
    std::atomic<uint64_t> progressReceived_{0};
    std::atomic<uint64_t> progressTotal_{0};
    std::atomic<bool> progressTotalKnown_{false};
    std::atomic<bool> progressQueued_{false};
    std::atomic<uint64_t> sendProgressSent_{0};
    std::atomic<uint64_t> sendProgressTotal_{0};
    std::atomic<bool> sendProgressQueued_{false};
    // Body bytes not yet handed to the main loop.
    std::mutex dataMutex_;
    base::Data pendingData_;
    bool dataQueued_ = false;
};

} // namespace net
