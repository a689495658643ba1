#pragma once

#include "platform/net/HttpCall.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/PreparedRequest.h"

#include "platform/base/Result.h"
#include "platform/base/Url.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef void CURL;
struct curl_slist;

namespace net {

class CookieStore;
class CurlLibrary;

// One request on the wire: a curl easy handle, its callbacks and what they
// collect. Lives on the worker thread only. Each attempt (the first, and one
// per retry after a time-out) gets an easy handle of its own: new, or from
// the pool, reset unless its last transfer set the same options. What needs
// no curl was prepared on the caller's thread. Every curl call goes through
// the worker's loaded library.
class CurlTransfer {
public:
    using Clock = std::chrono::steady_clock;

    // Which options a transfer sets beyond the ones every transfer sets: two
    // transfers of one shape set the same options, the fixed ones (method
    // kind, protocols, proxy cleared) to the same values.
    struct EasyShape {
        enum class Method : uint8_t { Get, Head, Post, Other };
        Method method = Method::Get;
        bool plainAllowed = false;
        bool proxyCleared = false;
        bool connectTo = false;

        bool operator==(const EasyShape&) const = default;
    };

    // An easy handle and what stays with it from one transfer to the next:
    // curl keeps every option set on a handle until the handle is reset.
    struct Easy {
        CURL* handle = nullptr;
        EasyShape shape;
        // The transfer the callbacks report to: the handle's callback data
        // point at its Easy, set once with the shape's options.
        CurlTransfer* transfer = nullptr;
        // What the options each transfer sets were last set to, so that one
        // already holding a transfer's value is left as it is. Empty and -1
        // while unset (a new or reset handle).
        std::string url;
        long connectTimeoutMs = -1;
        long freshConnect = -1;
        long maxAgeSeconds = -1;
        // The header list's nodes, pointing into the prepared lines.
        std::vector<curl_slist> headerNodes;
    };

    CurlTransfer(std::shared_ptr<HttpCall> call, CookieStore& cookies, const CurlLibrary& curl);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    const std::shared_ptr<HttpCall>& call() const { return call_; }
    CURL* easy() const { return easy_ ? easy_->handle : nullptr; }
    uint64_t bodyLength() const { return prepared_.body().bytes.size(); }

    // Sets up a new attempt starting at `now`; fails when the request cannot
    // be sent at all.
    base::Status prepareAttempt(Clock::time_point now);
    // Takes the place of a retry: true (and one retry used) when one is left.
    bool takeRetry();
    // When the attempt times out: no progress within the request's time-out,
    // or the overall time-out since the attempt began.
    Clock::time_point deadline() const;
    bool pastOverallDeadline(Clock::time_point now) const;
    // Counts what the callbacks saw since the last call as activity at `now`:
    // the worker reads the clock once a round, not once a callback.
    void settleActivity(Clock::time_point now);

    // The outcome once curl reports the transfer done with `code`.
    base::Result<HttpResponse> finish(int code);
    // Bytes moved and seconds taken by the finished attempt, for the
    // bandwidth figure.
    std::pair<uint64_t, double> traffic() const;

private:
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onWrite(char* data, size_t size, size_t count, void* self);
    static int onProgress(void* self, int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal, int64_t uploaded);
    static int onPrerequest(void* self, char* address, char* localAddress, int remotePort, int localPort);

    // The options every transfer of this shape sets to the same values: set
    // on a new or reset handle only.
    void setShapeOptions();
    void clearHead();
    void headersComplete();
    size_t write(const char* data, size_t length);
    base::Result<HttpResponse> decode();
    void closeFile();
    // Stops the attempt with `error` at the next callback.
    size_t abort(base::Error error);

    std::shared_ptr<HttpCall> call_;
    CookieStore& cookies_;
    const CurlLibrary& curl_;
    // The call's: freed with it, mostly on the thread that made it.
    PreparedRequest& prepared_;
    int retriesLeft_;
    uint64_t resumeOffset_;
    const EasyShape shape_;

    // One attempt.
    std::unique_ptr<Easy> easy_;
    curl_slist* connectTo_ = nullptr;
    HttpResponseHead head_;
    bool headComplete_ = false;
    base::Data raw_;
    // The body's block for a reply sent without a content coding.
    base::Data bodyRoom_;
    std::FILE* file_ = nullptr;
    bool fileTouched_ = false; // kept across attempts
    uint64_t fileBase_ = 0;    // bytes the file had before this reply's
    std::optional<uint64_t> total_;
    uint64_t received_ = 0;
    uint64_t movedSoFar_ = 0;
    uint64_t sentSoFar_ = 0;
    std::optional<base::Error> abortError_;
    Clock::time_point lastActivity_;
    Clock::time_point attemptStart_;
    bool active_ = false;
};

} // namespace net
