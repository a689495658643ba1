/*
 * Brings a request's events and outcome from the thread that reports them to whoever waits for
 * them. For an asynchronous call, the notify methods and complete() wrap each event in a delivery,
 * which goes into the thread's open batch or straight to the main loop, where run() calls the
 * handler. A synchronous call has no deliveries; its promise is fulfilled directly. closed_,
 * guarded by mutex_, decides whether completion or cancellation ends the call, and whatever is
 * still queued after that is dropped.
 */
#include "platform/net/HttpCall.h"

#include "platform/net/HttpError.h"

#include "platform/base/RunLoop.h"

namespace net {

namespace {

// The innermost batch open on this thread, or null when deliveries go out one by one.
thread_local HttpCall::DeliveryBatch* openBatch = nullptr;
// Deliveries a batch makes room for at once: a busy worker's batch holds a
// few rounds' replies.
constexpr size_t kBatchRoom = 16;

} // namespace

// One delivery waiting in a batch: kept apart rather than wrapped in a task
// of its own, which would cost an allocation per event.
struct HttpCall::DeliveryBatch::Entry {
    // Keeps the call alive until its delivery has run.
    std::shared_ptr<HttpCall> call;
    Delivery delivery;
    bool final;
};

// Remembers the outer batch so that batches can nest. They must end in reverse order, on the
// thread that opened them.
HttpCall::DeliveryBatch::DeliveryBatch() : previous_(openBatch) {
    openBatch = this;
}

HttpCall::DeliveryBatch::~DeliveryBatch() {
    openBatch = previous_;
    flush();
}

void HttpCall::DeliveryBatch::flush() {
    if (entries_.empty())
        return;
    // One main-loop task runs all the entries, in the order they were added.
    base::RunLoop::main().dispatch([entries = std::move(entries_)] {
        for (const auto& entry : entries)
            entry.call->run(entry.delivery, entry.final);
    });
    // A moved-from vector has no promised contents, so it is emptied explicitly for further use.
    entries_ = {};
}

// Notes here which events have a handler, so the notify methods can test that without touching
// events_, which belongs to the main loop. The other members are initialised from events_, so it
// must be declared before them.
HttpCall::HttpCall(HttpHandle handle, HttpRequest&& request, HttpClient::Events&& events)
    : handle_(handle), request_(std::move(request)), synchronous_(false), events_(std::move(events)),
      resolvedHost_(events_->resolvedHost), wantsStarted_(bool(events_->started)),
      wantsConnected_(bool(events_->connected)), wantsHeaders_(bool(events_->receivedHeaders)),
      wantsProgress_(bool(events_->progressed)), wantsSendProgress_(bool(events_->sendProgressed)),
      wantsData_(bool(events_->receivedData)) {
    inFlight_ = base::InFlight::Token::start();
}

HttpCall::HttpCall(HttpHandle handle, HttpRequest&& request, Promise&& promise)
    : handle_(handle), request_(std::move(request)), synchronous_(true), promise_(std::move(promise)) {
}

// Replaces the token with one started now; a synchronous or closed call is left without a new one.
void HttpCall::leaveLine() {
    if (!synchronous_ && !isClosed())
        inFlight_ = base::InFlight::Token::start();
}

bool HttpCall::isClosed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

void HttpCall::notifyStarted(uint64_t bodyLength) {
    if (!wantsStarted_)
        return;
    deliver([bodyLength](HttpClient::Events& events) { events.started(bodyLength); }, false);
}

// Calls its own copy of the handler directly on the reporting thread, not through the main loop.
void HttpCall::notifyResolvedHost(double seconds) {
    if (resolvedHost_ && !isClosed())
        resolvedHost_(seconds);
}

void HttpCall::notifyConnected() {
    // A retry connects again, but the event is reported only once per call.
    if (std::exchange(connectedReported_, true) || !wantsConnected_)
        return;
    deliver([](HttpClient::Events& events) { events.connected(); }, false);
}

void HttpCall::notifyHeaders(const HttpResponseHead& head) {
    if (!wantsHeaders_)
        return;
    // Captures a copy, since the caller may reuse its head before the main loop gets here.
    deliver([head](HttpClient::Events& events) { events.receivedHeaders(head); }, false);
}

void HttpCall::notifyProgress(uint64_t received, std::optional<uint64_t> total) {
    if (!wantsProgress_)
        return;
    // Figures are stored before the flag is tested. If 100, 200 and 300 arrive before the main
    // loop runs, it makes one call, with 300.
    progressReceived_ = received;
    progressTotal_ = total.value_or(0);
    progressTotalKnown_ = total.has_value();
    // One progress call in flight at a time; it reads the latest figures.
    if (progressQueued_.exchange(true))
        return;
    deliver(
        [self = base::sharedFrom(*this)](HttpClient::Events& events) {
            // Cleared before the figures are read: an update that comes in meanwhile queues
            // another delivery. Clearing it afterwards could lose the last figure.
            self->progressQueued_ = false;
            std::optional<uint64_t> total;
            if (self->progressTotalKnown_)
                total = self->progressTotal_.load();
            events.progressed(self->progressReceived_, total);
        },
        false);
}

void HttpCall::notifySendProgress(uint64_t sent, uint64_t total) {
    if (!wantsSendProgress_)
        return;
    sendProgressSent_ = sent;
    sendProgressTotal_ = total;
    if (sendProgressQueued_.exchange(true))
        return;
    deliver(
        [self = base::sharedFrom(*this)](HttpClient::Events& events) {
            self->sendProgressQueued_ = false;
            events.sendProgressed(self->sendProgressSent_, self->sendProgressTotal_);
        },
        false);
}

void HttpCall::notifyData(const uint8_t* bytes, size_t length) {
    {
        std::lock_guard lock(dataMutex_);
        // Unlike progress, no bytes may be skipped, so waiting pieces are joined: writes of 1000
        // and 500 can arrive as one piece of 1500.
        pendingData_.insert(pendingData_.end(), bytes, bytes + length);
        if (std::exchange(dataQueued_, true))
            return;
    }
    deliver(
        [self = base::sharedFrom(*this)](HttpClient::Events& events) {
            base::Data piece;
            {
                // Taking the bytes and clearing the flag under one lock means a write either joins
                // this piece or queues the next. The handler runs after the lock is released, so
                // it does not hold up the writer.
                std::lock_guard lock(self->dataMutex_);
                piece.swap(self->pendingData_);
                self->dataQueued_ = false;
            }
            events.receivedData(std::move(piece));
        },
        false);
}

void HttpCall::complete(base::Result<HttpResponse> result) {
    if (synchronous_) {
        std::lock_guard lock(mutex_);
        // A promise accepts one value and throws on a second, so closed_ decides whether this or
        // cancel() sets it.
        if (!std::exchange(closed_, true))
            promise_->set_value(std::move(result));
        return;
    }
    // A call ends once; the outcome is read only by the final delivery,
    // whose task holds the call.
    if (outcome_)
        return;
    outcome_ = std::move(result);
    deliver(
        [this](HttpClient::Events& events) {
            if (outcome_->ok()) {
                if (events.finished)
                    events.finished(std::move(*outcome_).value());
            } else if (events.failed) {
                events.failed(std::move(*outcome_).error());
            }
        },
        true);
}

// Returns true only if this call did the closing. Deliveries already queued stay there, and run()
// drops them. For a synchronous call `report` has no effect: the waiting side always receives the
// error.
bool HttpCall::cancel(bool report) {
    {
        std::lock_guard lock(mutex_);
        if (std::exchange(closed_, true))
            return false;
        if (synchronous_) {
            promise_->set_value(HttpError::make(HttpError::kCancelled, "the request was cancelled"));
            return true;
        }
    }
    // The events go away on the main loop, which alone touches them.
    base::RunLoop::main().dispatch([self = base::sharedFrom(*this), report] {
        // Moved out first, so the call no longer holds its handlers by the time `failed` runs.
        auto events = std::move(*self->events_);
        self->events_.reset();
        if (report && events.failed)
            events.failed(HttpError::make(HttpError::kCancelled, "the request was cancelled"));
        self->inFlight_.release();
    });
    return true;
}

void HttpCall::deliver(Delivery delivery, bool final) {
    if (synchronous_)
        return;
    if (openBatch) {
        // Reserved with the first entry, so a batch that stays empty allocates nothing.
        if (openBatch->entries_.empty())
            openBatch->entries_.reserve(kBatchRoom);
        openBatch->entries_.push_back({base::sharedFrom(*this), std::move(delivery), final});
        return;
    }
    base::RunLoop::main().dispatch(
        [self = base::sharedFrom(*this), delivery = std::move(delivery), final] { self->run(delivery, final); });
}

void HttpCall::run(const Delivery& delivery, bool final) {
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            // Cancelled while the outcome was queued: the handler is skipped, but the token is
            // still released.
            if (final)
                inFlight_.release();
            return;
        }
        // Set before the last handler runs, so a cancel() from inside it returns false.
        if (final)
            closed_ = true;
    }
    // Runs without the lock, so a handler may cancel its own call without a deadlock. cancel()
    // leaves the clearing of events_ to a later main-loop task, so the handlers outlast this one.
    delivery(*events_);
    // Closed, so nothing else reads the events: they go here, on the main
    // loop, right after the last one ran.
    if (final) {
        events_.reset();
        inFlight_.release();
    }
}

} // namespace net
