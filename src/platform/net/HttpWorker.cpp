#include "platform/net/HttpWorker.h"

#include "platform/net/CookieStore.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/HttpCall.h"
#include "platform/net/HttpError.h"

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

} // namespace

HttpWorker::HttpWorker(const HttpClient::Options& options) : HttpWorker(options, CurlLibrary::kSoname) {
}

HttpWorker::HttpWorker(const HttpClient::Options& options, std::string curlLibrary)
    : maxConcurrent_(std::max<size_t>(1, options.maxConcurrentTransfers)), allowsPlainHttp_(options.allowsPlainHttp),
      cookies_(options.cookieStore ? *options.cookieStore : CookieStore::shared()) {
    thread_ = std::thread([this, curlLibrary = std::move(curlLibrary)] {
        // Named for profilers and debuggers.
        pthread_setname_np(pthread_self(), "http-worker");
        start(curlLibrary);
    });
}

HttpWorker::~HttpWorker() {
    stop();
    if (multi_)
        curl_->multiCleanup(multi_);
}

void HttpWorker::stop() {
    State state;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        state = state_;
    }
    wake(state);
    if (thread_.joinable())
        thread_.join();
}

void HttpWorker::start(const std::string& curlLibrary) {
    auto loaded = CurlLibrary::load(curlLibrary);
    CURLM* multi = loaded.ok() ? loaded.value()->multiInit() : nullptr;
    std::optional<base::Error> failure;
    if (!loaded.ok())
        failure = loaded.error();
    else if (!multi)
        failure = HttpError::make(HttpError::kConnectionFailed,
                                  "the HTTP library " + curlLibrary + " could not make a multi handle");
    {
        std::lock_guard lock(mutex_);
        if (!failure) {
            curl_ = loaded.value();
            multi_ = multi;
        }
        state_ = failure ? State::Failed : State::Ready;
    }
    // Whatever was handed in while the library loaded is in the in-tray: the
    // first round takes it.
    if (failure)
        refuseCalls(*failure);
    else
        run();
}

void HttpWorker::wake(State state) {
    if (state == State::Ready)
        curl_->multiWakeup(multi_);
    else
        refusing_.notify_one();
}

void HttpWorker::refuseCalls(const base::Error& error) {
    std::unique_lock lock(mutex_);
    while (true) {
        refusing_.wait(lock, [this] { return stopping_ || !incoming_.empty() || !cancelled_.empty(); });
        if (stopping_)
            break;
        auto incoming = std::move(incoming_);
        incoming_.clear();
        // A cancelled call has reported itself already.
        cancelled_.clear();
        lock.unlock();
        for (auto& call : incoming) {
            if (!call->isClosed())
                call->complete(error);
        }
        lock.lock();
    }
    lock.unlock();
    shutDown();
}

void HttpWorker::submit(std::shared_ptr<HttpCall> call) {
    // On the caller's thread, so the worker spends its time on curl.
    call->prepare(cookies_, allowsPlainHttp_);
    bool wakes = false;
    State state;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            call->cancel(true);
            return;
        }
        if (++submissions_ % kPruneInterval == 0)
            std::erase_if(open_, [](const auto& entry) { return entry.second.expired(); });
        // Handles are taken in order, so a call nearly always goes last.
        const auto handle = call->handle();
        if (open_.empty() || open_.back().first < handle)
            open_.emplace_back(handle, call);
        else
            open_.emplace(std::upper_bound(open_.begin(), open_.end(), handle,
                                           [](HttpHandle key, const auto& entry) { return key < entry.first; }),
                          handle, call);
        // The worker takes the whole in-tray at once: only the call that
        // finds it empty needs to wake it; later ones ride along.
        wakes = incoming_.empty();
        incoming_.push_back(std::move(call));
        state = state_;
    }
    if (wakes)
        wake(state);
}

void HttpWorker::cancel(HttpHandle handle, bool report) {
    State state;
    {
        std::lock_guard lock(mutex_);
        const auto found = std::lower_bound(open_.begin(), open_.end(), handle,
                                            [](const auto& entry, HttpHandle key) { return entry.first < key; });
        auto call = found == open_.end() || found->first != handle ? nullptr : found->second.lock();
        if (!call || !call->cancel(report))
            return;
        cancelled_.push_back(handle);
        state = state_;
    }
    wake(state);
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
        curl_->multiPerform(multi_, &stillRunning);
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
        curl_->multiPoll(multi_, nullptr, 0, static_cast<int>(wait), nullptr);
    }
    batch.reset();
    shutDown();
}

bool HttpWorker::hasWorkAtOnce() {
    int ready = 0;
    curl_->multiPoll(multi_, nullptr, 0, 0, &ready);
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
        // After every call of its priority and above: mostly at the back.
        if (waiting_.empty() || waiting_.back().first < key)
            waiting_.emplace_back(key, std::move(call));
        else
            waiting_.emplace(std::upper_bound(waiting_.begin(), waiting_.end(), key,
                                              [](const QueueKey& mine, const auto& entry) { return mine < entry.first; }),
                             key, std::move(call));
    }
    for (auto handle : cancelled)
        drop(handle);
}

void HttpWorker::fillSlots() {
    while (running_.size() < maxConcurrent_ && !waiting_.empty()) {
        auto call = std::move(waiting_.front().second);
        waiting_.pop_front();
        activate(call);
    }
    // The rest wait for a slot, which only the end of a transfer on the wire
    // frees: they are not in flight meanwhile. One taken from the line is in
    // flight again (activate) before the events of the transfer that freed
    // its slot are handed on.
    for (auto& [key, call] : waiting_)
        call->waitForSlot();
}

void HttpWorker::activate(const std::shared_ptr<HttpCall>& call) {
    if (call->isClosed())
        return;
    call->leaveLine();
    auto transfer = std::make_unique<CurlTransfer>(call, cookies_, *curl_);
    if (auto status = transfer->prepareAttempt(roundStart_); !status.ok()) {
        call->complete(std::move(status).error());
        return;
    }
    call->notifyStarted(transfer->bodyLength());
    curl_->multiAddHandle(multi_, transfer->easy());
    running_.push_back(std::move(transfer));
}

void HttpWorker::collectDone() {
    int left = 0;
    while (CURLMsg* message = curl_->multiInfoRead(multi_, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        auto found = std::find_if(running_.begin(), running_.end(),
                                  [&](const auto& transfer) { return transfer->easy() == easy; });
        if (found == running_.end())
            continue;
        auto transfer = std::move(*found);
        running_.erase(found);
        curl_->multiRemoveHandle(multi_, easy);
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
    std::vector<std::unique_ptr<CurlTransfer>> stalled;
    for (auto& transfer : running_) {
        transfer->settleActivity(roundStart_);
        if (transfer->deadline() <= roundStart_)
            stalled.push_back(std::move(transfer));
    }
    if (stalled.empty())
        return;
    std::erase(running_, nullptr);
    for (auto& transfer : stalled) {
        curl_->multiRemoveHandle(multi_, transfer->easy());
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
    curl_->multiAddHandle(multi_, transfer->easy());
    running_.push_back(std::move(transfer));
}

void HttpWorker::drop(HttpHandle handle) {
    auto waiting = std::find_if(waiting_.begin(), waiting_.end(),
                                [&](const auto& entry) { return entry.second->handle() == handle; });
    if (waiting != waiting_.end())
        waiting_.erase(waiting);
    auto running = std::find_if(running_.begin(), running_.end(),
                                [&](const auto& transfer) { return transfer->call()->handle() == handle; });
    if (running != running_.end()) {
        curl_->multiRemoveHandle(multi_, (*running)->easy());
        running_.erase(running);
    }
}

long HttpWorker::nextWaitMilliseconds() const {
    long wait = kMaxWaitMilliseconds;
    long curlWait = -1;
    curl_->multiTimeout(multi_, &curlWait);
    if (curlWait >= 0)
        wait = std::min(wait, curlWait);
    for (const auto& transfer : running_) {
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
    for (auto& transfer : running_) {
        transfer->call()->cancel(true);
        curl_->multiRemoveHandle(multi_, transfer->easy());
    }
    running_.clear();
    std::lock_guard lock(mutex_);
    open_.clear();
}

} // namespace net
