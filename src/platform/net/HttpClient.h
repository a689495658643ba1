#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include "platform/base/Error.h"
#include "platform/base/Result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace net {

class CookieStore;
class HttpWorker;

// Names a request started on an HttpClient; 0 names none.
using HttpHandle = uint64_t;

// HTTP and HTTPS over one worker thread that drives every transfer.
//
// At most maxConcurrentTransfers requests are on the wire at once; the rest
// wait and start by priority, then in the order they were started (see
// HttpRequest::effectivePriority). Time-outs measure time without progress on
// the real (steady) clock, whatever clock the process shows.
//
// Cookies: a request carries the cookie store's cookies for its URL together
// with its own, and every Set-Cookie of a reply goes into the store.
// Redirects are not followed: a 3xx reply is an ordinary response.
class HttpClient {
public:
    // What an asynchronous request reports. Every event but resolvedHost
    // runs on the main run loop, in the order listed; each is optional.
    // Exactly one of finished and failed ends a request, and nothing follows.
    struct Events {
        // The request left the waiting line and is being sent; with the
        // length of its body.
        std::function<void(uint64_t bodyLength)> started;
        // Runs on the client's worker thread, once per attempt, just before
        // connected: seconds spent resolving the host name (0 when an open
        // connection was reused). Keep it short and touch only state that is
        // safe from another thread.
        std::function<void(double seconds)> resolvedHost;
        // A connection to the server is open (once, even across retries).
        std::function<void()> connected;
        // Status and headers arrived (again on each retry that gets so far).
        std::function<void(const HttpResponseHead& head)> receivedHeaders;
        // Body bytes held so far (for a continued download, counting what the
        // file had) and the whole size when known. Calls are coalesced.
        std::function<void(uint64_t received, std::optional<uint64_t> total)> progressed;
        // Body bytes sent so far and the body's length, while the body goes
        // out (again from 0 on a retry). Calls are coalesced.
        std::function<void(uint64_t sent, uint64_t total)> sendProgressed;
        // Body bytes in the order they arrived, as sent (no Accept-Encoding
        // is asked for). With it set the body is read as it comes: the
        // finished response carries none, and a time-out is not retried.
        // Pieces that arrive while one is on its way are joined.
        std::function<void(base::Data piece)> receivedData;
        // The whole reply arrived, whatever its status.
        std::function<void(HttpResponse response)> finished;
        // An error of domain HttpError::kDomain.
        std::function<void(base::Error error)> failed;
    };

    struct Options {
        size_t maxConcurrentTransfers = 10;
        // Lets every request use plain http (a server setting asks for it).
        bool allowsPlainHttp = false;
        // Nothing means CookieStore::shared(); another store must outlive
        // the client.
        CookieStore* cookieStore = nullptr;
    };

    // The process's client, with the default options; never destroyed (the
    // host shuts it down before exit).
    static HttpClient& shared();

    HttpClient();
    explicit HttpClient(Options options);
    // Ends every request still open as cancelled and stops the worker.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues `request`; its events arrive on the main run loop.
    HttpHandle start(HttpRequest request, Events events);
    // Sends `request` and waits for the reply on the calling thread, which
    // may be the main thread (nothing is delivered through the main loop).
    // Fails with kBadRequest when called from a worker callback.
    base::Result<HttpResponse> startSynchronous(HttpRequest request);

    // Stops the request, waiting or under way; its failed event reports
    // HttpError::kCancelled, and nothing else of it arrives. Safe from any
    // thread; does nothing for a request that already ended.
    void cancel(HttpHandle handle);
    // The same without the cancelled report: every event is dropped.
    void cancelSilently(HttpHandle handle);
    // Ends every open request as cancelled and stops the worker thread;
    // every later request is cancelled at once. The host's finish step: no
    // thread waits on a reply nothing would read, and the worker ends
    // before exit().
    void shutDown();
    // A fresh worker, after shutDown() too.
    void resetForTesting();

    // Bytes per second over the recent completed transfers; 0 before any.
    double averageBandwidth() const;

private:
    Options options_;
    std::unique_ptr<HttpWorker> worker_;
};

} // namespace net
