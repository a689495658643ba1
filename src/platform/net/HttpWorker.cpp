#include "platform/net/HttpWorker.h"

#include "platform/net/CookieStore.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/HttpCall.h"
#include "platform/net/HttpError.h"

#include <curl/curl.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

namespace net {

namespace {

// Completed transfers the bandwidth figure averages over.
constexpr size_t kBandwidthWindow = 16;
// Submissions between sweeps of forgotten calls out of the open list.
constexpr uint64_t kPruneInterval = 64;
// The longest the worker sleeps; new work and cancels wake it sooner.
constexpr long kMaxWaitMilliseconds = 1000;
// The longest an event waits on the worker while it goes on with work that
// is ready at once.
constexpr auto kMaxGather = std::chrono::milliseconds(1);

void initialiseCurl() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

} // namespace

HttpWorker::HttpWorker(const HttpClient::Options& options)
    : maxConcurrent_(std::max<size_t>(1, options.maxConcurrentTransfers)), allowsPlainHttp_(options.allowsPlainHttp),
      cookies_(options.cookieStore ? *options.cookieStore : CookieStore::shared()) {
    initialiseCurl();
    multi_ = curl_multi_init();
    thread_ = std::thread([this] {
        // Named for profilers and debuggers.
        pthread_setname_np(pthread_self(), "http-worker");
        run();
    });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
}

void HttpWorker::submit(std::shared_ptr<HttpCall> call) {
    // On the caller's thread, so the worker spends its time on curl.
    call->setPrepared(PreparedRequest::make(call->request(), cookies_, allowsPlainHttp_, call->streamsBody()));
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (++submissions_ % kPruneInterval == 0)
            std::erase_if(open_, [](const auto& entry) { return entry.second.expired(); });
        open_.emplace(call->handle(), call);
        // The worker takes the whole in-tray at once: only the call that
        // finds it empty needs to wake it; later ones ride along.
        wake = incoming_.empty();
        incoming_.push_back(std::move(call));
    }
    if (wake)
        curl_multi_wakeup(multi_);
}

void HttpWorker::cancel(HttpHandle handle, bool report) {
    {
        std::lock_guard lock(mutex_);
        auto found = open_.find(handle);
        auto call = found == open_.end() ? nullptr : found->second.lock();
        if (!call || !call->cancel(report))
            return;
        cancelled_.push_back(handle);
    }
    curl_multi_wakeup(multi_);
}

double HttpWorker::averageBandwidth() const {
    std::lock_guard lock(bandwidthMutex_);
    uint64_t bytes = 0;
    double seconds = 0;
    for (const auto& [moved, taken] : recentTraffic_) {
        bytes += moved;
        seconds += taken;
    }
    return seconds > 0 ? static_cast<double>(bytes) / seconds : 0;
}

void HttpWorker::run() {
    // The events of the rounds since the last wait, on their way to the main
    // loop as one task.
    std::optional<HttpCall::DeliveryBatch> batch;
    CurlTransfer::Clock::time_point batchOpened;
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                break;
        }
        // The one clock reading of the round: transfers started and activity
        // seen in it count from here, off by no more than the worker's own
        // work in the round, against time-outs of seconds.
        roundStart_ = CurlTransfer::Clock::now();
        if (!batch) {
            batch.emplace();
            batchOpened = roundStart_;
        }
        takeInTray();
        fillSlots();
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        collectDone();
        expireStalled();
        fillSlots();
        // While more work is ready at once the events keep gathering, for at
        // most kMaxGather: a busy worker then wakes the main loop once per
        // stretch of work instead of once per round.
        const long wait = nextWaitMilliseconds();
        if (roundStart_ - batchOpened < kMaxGather && (wait == 0 || hasWorkAtOnce()))
            continue;
        batch.reset();
        curl_multi_poll(multi_, nullptr, 0, static_cast<int>(wait), nullptr);
    }
    batch.reset();
    shutDown();
}

bool HttpWorker::hasWorkAtOnce() {
    int ready = 0;
    curl_multi_poll(multi_, nullptr, 0, 0, &ready);
    if (ready > 0)
        return true;
    // A wake-up this look consumed is not counted in `ready`: its call or
    // cancel is in the in-tray already.
    std::lock_guard lock(mutex_);
    return stopping_ || !incoming_.empty() || !cancelled_.empty();
}

void HttpWorker::takeInTray() {
    std::vector<std::shared_ptr<HttpCall>> incoming;
    std::vector<HttpHandle> cancelled;
    {
        std::lock_guard lock(mutex_);
        incoming.swap(incoming_);
        cancelled.swap(cancelled_);
    }
    for (auto& call : incoming) {
        const QueueKey key{-call->request().effectivePriority(), nextOrder_++};
        waiting_.emplace(key, std::move(call));
    }
    for (auto handle : cancelled)
        drop(handle);
}

void HttpWorker::fillSlots() {
    while (running_.size() < maxConcurrent_ && !waiting_.empty()) {
        auto call = std::move(waiting_.begin()->second);
        waiting_.erase(waiting_.begin());
        activate(call);
    }
}

void HttpWorker::activate(const std::shared_ptr<HttpCall>& call) {
    if (call->isClosed())
        return;
    auto transfer = std::make_unique<CurlTransfer>(call, cookies_);
    if (auto status = transfer->prepareAttempt(roundStart_); !status.ok()) {
        call->complete(std::move(status).error());
        return;
    }
    call->notifyStarted(transfer->bodyLength());
    curl_multi_add_handle(multi_, transfer->easy());
    running_.emplace(transfer->easy(), std::move(transfer));
}

void HttpWorker::collectDone() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        auto found = running_.find(easy);
        if (found == running_.end())
            continue;
        auto transfer = std::move(found->second);
        running_.erase(found);
        curl_multi_remove_handle(multi_, easy);
        auto result = transfer->finish(code);
        if (!result.ok() && result.error().is(HttpError::kDomain, HttpError::kTimedOut)) {
            retryOrFail(std::move(transfer), std::move(result).error());
            continue;
        }
        if (result.ok()) {
            std::lock_guard lock(bandwidthMutex_);
            recentTraffic_.push_back(transfer->traffic());
            if (recentTraffic_.size() > kBandwidthWindow)
                recentTraffic_.pop_front();
        }
        transfer->call()->complete(std::move(result));
    }
}

void HttpWorker::expireStalled() {
    std::vector<void*> stalled;
    for (const auto& [easy, transfer] : running_) {
        transfer->settleActivity(roundStart_);
        if (transfer->deadline() <= roundStart_)
            stalled.push_back(easy);
    }
    for (void* easy : stalled) {
        auto transfer = std::move(running_[easy]);
        running_.erase(easy);
        curl_multi_remove_handle(multi_, easy);
        // Closes the attempt's file before the next attempt measures it.
        (void)transfer->finish(CURLE_OPERATION_TIMEDOUT);
        const bool overall = transfer->pastOverallDeadline(roundStart_);
        retryOrFail(std::move(transfer),
                    HttpError::make(HttpError::kTimedOut, overall ? "not done within the overall time-out"
                                                                  : "no progress within the time-out"));
    }
}

void HttpWorker::retryOrFail(std::unique_ptr<CurlTransfer> transfer, base::Error timeout) {
    if (transfer->call()->isClosed() || !transfer->takeRetry()) {
        transfer->call()->complete(std::move(timeout));
        return;
    }
    if (auto status = transfer->prepareAttempt(roundStart_); !status.ok()) {
        transfer->call()->complete(std::move(status).error());
        return;
    }
    curl_multi_add_handle(multi_, transfer->easy());
    running_.emplace(transfer->easy(), std::move(transfer));
}

void HttpWorker::drop(HttpHandle handle) {
    auto waiting = std::find_if(waiting_.begin(), waiting_.end(),
                                [&](const auto& entry) { return entry.second->handle() == handle; });
    if (waiting != waiting_.end())
        waiting_.erase(waiting);
    auto running = std::find_if(running_.begin(), running_.end(),
                                [&](const auto& entry) { return entry.second->call()->handle() == handle; });
    if (running != running_.end()) {
        curl_multi_remove_handle(multi_, running->first);
        running_.erase(running);
    }
}

long HttpWorker::nextWaitMilliseconds() const {
    long wait = kMaxWaitMilliseconds;
    long curlWait = -1;
    curl_multi_timeout(multi_, &curlWait);
    if (curlWait >= 0)
        wait = std::min(wait, curlWait);
    for (const auto& [easy, transfer] : running_) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(transfer->deadline() - roundStart_).count();
        wait = std::min<long>(wait, std::max<long>(0, left));
    }
    return wait;
}

void HttpWorker::shutDown() {
    takeInTray();
    for (auto& [key, call] : waiting_)
        call->cancel(true);
    waiting_.clear();
    for (auto& [easy, transfer] : running_) {
        transfer->call()->cancel(true);
        curl_multi_remove_handle(multi_, easy);
    }
    running_.clear();
    std::lock_guard lock(mutex_);
    open_.clear();
}

} // namespace net
