#pragma once

#include "platform/net/HttpClient.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

typedef void CURLM;

namespace net {

class CookieStore;
class CurlTransfer;
class HttpCall;

// The thread behind an HttpClient: it owns the curl multi handle, the line
// of waiting requests and the transfers on the wire. Other threads only hand
// it calls and cancels through the locked in-tray and wake it.
class HttpWorker {
public:
    explicit HttpWorker(const HttpClient::Options& options);
    // Ends every open call as cancelled, then stops the thread.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    HttpHandle nextHandle() { return ++lastHandle_; }
    void submit(std::shared_ptr<HttpCall> call);
    void cancel(HttpHandle handle, bool report);
    bool isWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    double averageBandwidth() const;

private:
    // Waiting calls are ordered by this key: higher priority, then earlier start.
    using QueueKey = std::pair<int, uint64_t>;

    void run();
    void takeInTray();
    void fillSlots();
    void activate(const std::shared_ptr<HttpCall>& call);
    void collectDone();
    void expireStalled();
    // Whether a round would find work now: a socket is ready or the in-tray
    // holds something.
    bool hasWorkAtOnce();
    // After a time-out: starts the next attempt, or ends the call when no
    // retry is left.
    void retryOrFail(std::unique_ptr<CurlTransfer> transfer, base::Error timeout);
    void drop(HttpHandle handle);
    long nextWaitMilliseconds() const;
    void shutDown();

    const size_t maxConcurrent_;
    const bool allowsPlainHttp_;
    CookieStore& cookies_;
    std::atomic<HttpHandle> lastHandle_{0};
    CURLM* multi_ = nullptr;

    // The in-tray, shared with other threads.
    std::mutex mutex_;
    std::vector<std::shared_ptr<HttpCall>> incoming_;
    std::vector<HttpHandle> cancelled_;
    // Every call not yet forgotten: a call the worker is done with may still
    // have its last event on the way to the main loop, and a cancel must be
    // able to stop it there.
    std::unordered_map<HttpHandle, std::weak_ptr<HttpCall>> open_;
    uint64_t submissions_ = 0;
    bool stopping_ = false;

    // Worker thread only.
    std::map<QueueKey, std::shared_ptr<HttpCall>> waiting_;
    uint64_t nextOrder_ = 0;
    std::map<void*, std::unique_ptr<CurlTransfer>> running_;
    std::chrono::steady_clock::time_point roundStart_;

    mutable std::mutex bandwidthMutex_;
    std::deque<std::pair<uint64_t, double>> recentTraffic_;

    std::thread thread_;
};

} // namespace net
