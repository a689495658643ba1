#pragma once

#include "platform/net/HttpClient.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

typedef void CURLM;

namespace net {

class CookieStore;
class CurlLibrary;
class CurlTransfer;
class HttpCall;

// The thread behind an HttpClient: it owns the curl multi handle, the line
// of waiting requests and the transfers on the wire. Other threads only hand
// it calls and cancels through the locked in-tray and wake it.
//
// The thread starts by loading the HTTP library (CurlLibrary) and making the
// multi handle, so no caller waits for the loader; what is handed in before
// then waits in the in-tray. When the library cannot be loaded every call
// fails with the loader's error.
class HttpWorker {
public:
    explicit HttpWorker(const HttpClient::Options& options);
    // With the HTTP library of that name instead of curl's runtime one.
    HttpWorker(const HttpClient::Options& options, std::string curlLibrary);
    // Ends every open call as cancelled, then stops the thread.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    HttpHandle nextHandle() { return ++lastHandle_; }
    void submit(std::shared_ptr<HttpCall> call);
    void cancel(HttpHandle handle, bool report);
    // Ends every open call as cancelled and stops the thread; a call
    // submitted afterwards is cancelled at once. Not on the worker's thread.
    void stop();
    bool isWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    double averageBandwidth() const;

private:
    // Waiting calls are ordered by this key: higher priority, then earlier start.
    using QueueKey = std::pair<int, uint64_t>;

    enum class State : uint8_t { Starting, Ready, Failed };

    // The thread's start: loads the library, then runs or refuses.
    void start(const std::string& curlLibrary);
    void run();
    // Without the library: fails each call handed in with `error` until the
    // worker stops.
    void refuseCalls(const base::Error& error);
    // After the in-tray changed in `state`.
    void wake(State state);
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
    // Set by the worker before it leaves Starting for Ready, fixed after.
    const CurlLibrary* curl_ = nullptr;
    CURLM* multi_ = nullptr;

    // The in-tray, shared with other threads.
    std::mutex mutex_;
    State state_ = State::Starting;
    // Wakes the worker while it has no multi handle to wait in.
    std::condition_variable refusing_;
    std::vector<std::shared_ptr<HttpCall>> incoming_;
    std::vector<HttpHandle> cancelled_;
    // Every call not yet forgotten: a call the worker is done with may still
    // have its last event on the way to the main loop, and a cancel must be
    // able to stop it there.
    // In order of handle; one block for all, not a node each.
    std::vector<std::pair<HttpHandle, std::weak_ptr<HttpCall>>> open_;
    uint64_t submissions_ = 0;
    bool stopping_ = false;

    // Worker thread only.
    // In order of key: a later call of the same priority goes at the back,
    // the next to start is at the front.
    std::deque<std::pair<QueueKey, std::shared_ptr<HttpCall>>> waiting_;
    uint64_t nextOrder_ = 0;
    // In the order they went on the wire: a few (maxConcurrent_), looked
    // through rather than looked up.
    std::vector<std::unique_ptr<CurlTransfer>> running_;
    std::chrono::steady_clock::time_point roundStart_;

    mutable std::mutex bandwidthMutex_;
    std::deque<std::pair<uint64_t, double>> recentTraffic_;

    std::thread thread_;
};

} // namespace net
