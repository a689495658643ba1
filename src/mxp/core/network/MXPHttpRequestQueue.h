#pragma once

#include "mxp/core/MXPSingleton.h"
#include "mxp/core/network/MXPHttpRequest.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"
#include "platform/net/HttpCookie.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace net {
class HttpClient;
}

class MXPRequestResponder;

// The time-outs the queue gives what it builds, in seconds.
struct MXPHttpRequestTimeouts {
    // Form posts whose "net_type" is "1" (a fast network), and other ones.
    double fastFormPost = 10;
    double formPost = 30;
    double get = 30;
    double multipart = 120;
    // How long an attempt may take in all, however slowly its reply comes:
    // calls (GET and form posts), and multipart uploads.
    double callOverall = 60;
    double multipartOverall = 300;
    // Idle life of a kept connection when the form values ask for one ("ka").
    double keepAlive = 600;
    int retriesOnTimeout = 2;
};

// The process's HTTP queue: builds GET, form POST and multipart POST
// requests, starts them a short delay later on the main loop, moves each
// through its states as the client reports and cancels them. Used from the
// main thread.
//
// Plain http is refused unless the URL belongs to a server that was allowed
// it (a server setting written with "http://").
class MXPHttpRequestQueue final : public MXPSingleton<MXPHttpRequestQueue>, public base::SharedRoot {
public:
    using Headers = std::shared_ptr<base::Dictionary>;
    using Cookies = std::vector<net::HttpCookie>;
    using ParamHook = std::function<std::shared_ptr<base::Dictionary>(const std::shared_ptr<MXPHttpRequest>&)>;
    using Requests = std::vector<std::shared_ptr<MXPHttpRequest>>;
    // Makes the per-request id sent in the "sid" header.
    using SidGenerator = std::function<std::string()>;

    static constexpr double kDefaultDelay = 0.1;

    // Builders of the shared queue, started asynchronously; nothing while
    // the queue is offline.
    static std::shared_ptr<MXPHttpRequest> GET(const std::string& url, const Headers& headers, const Cookies& cookies);
    static std::shared_ptr<MXPHttpRequest> POST(const std::string& url, const std::shared_ptr<base::Dictionary>& params,
                                                const Headers& headers, const Cookies& cookies);
    static std::shared_ptr<MXPHttpRequest> POST(const std::string& url, const std::shared_ptr<base::Dictionary>& files,
                                                const std::shared_ptr<base::Dictionary>& params, const Headers& headers,
                                                const Cookies& cookies);
    static bool isReachableViaWIFI() { return true; }
    static bool isReachableViaWWAN() { return true; }
    static bool isNetworkInUse();
    static double bandwidthUsedPerSecond();

    // With sync the request runs to its end before the call returns.
    std::shared_ptr<MXPHttpRequest> GET(const std::string& url, bool sync, const Headers& headers,
                                        const Cookies& cookies);
    std::shared_ptr<MXPHttpRequest> POST(const std::string& url, const std::shared_ptr<base::Dictionary>& params,
                                         bool sync, const Headers& headers, const Cookies& cookies);
    // File parts are the data entries of `files`, each named and file-named
    // by its key, of `contentType` ("image/jpeg" when empty).
    std::shared_ptr<MXPHttpRequest> POST(const std::string& url, const std::shared_ptr<base::Dictionary>& files,
                                         const std::string& contentType,
                                         const std::shared_ptr<base::Dictionary>& params, bool sync,
                                         const Headers& headers, const Cookies& cookies);

    // Look-ups over the requests not yet ended; an empty URL or a null
    // responder matches every request.
    bool requesting(const std::string& url, const MXPRequestResponder* responder = nullptr) const;
    Requests requests(const std::string& url, const MXPRequestResponder* responder = nullptr) const;
    const Requests& requests() const { return requests_; }

    // A request still waiting, sending or receiving ends as cancelled (its
    // responder hears of it once) and leaves the queue.
    void cancelRequest(std::shared_ptr<MXPHttpRequest> request);
    // Null cancels every request.
    void cancelRequestByResponder(const MXPRequestResponder* responder);
    void cancelAllRequests();

    bool online() const { return online_; }
    // Going offline cancels every request.
    void setOnline(bool online);
    double delay() const { return delay_; }
    void setDelay(double seconds) { delay_ = seconds; }
    const MXPHttpRequestTimeouts& timeouts() const { return timeouts_; }
    void setTimeouts(const MXPHttpRequestTimeouts& timeouts) { timeouts_ = timeouts; }
    void setParamHookBlock(ParamHook hook) { paramHookBlock_ = std::move(hook); }
    void setSidGenerator(SidGenerator generator) { sidGenerator_ = std::move(generator); }
    // Lets requests to `server` ("http://host[:port]") use plain http.
    void allowPlainHttp(const std::string& server);

    uint64_t bytesUpload() const { return bytesUpload_; }
    uint64_t bytesDownload() const { return bytesDownload_; }
    uint64_t bytesresponseHeader() const { return bytesresponseHeader_; }

    // Cancels everything and returns to the first state, sending through
    // `client` (the process's shared client when null).
    void resetForTesting(std::shared_ptr<net::HttpClient> client = nullptr);

private:
    friend class MXPSingleton<MXPHttpRequestQueue>;
    enum class Kind { Get, FormPost, Multipart };

    MXPHttpRequestQueue();

    std::shared_ptr<MXPHttpRequest> build(Kind kind, const std::string& url);
    void addHeadersAndCookies(MXPHttpRequest& request, const Headers& headers, const Cookies& cookies) const;
    void addSid(MXPHttpRequest& request, const std::shared_ptr<base::Dictionary>& params) const;
    void addFormValues(const std::shared_ptr<MXPHttpRequest>& request,
                       const std::shared_ptr<base::Dictionary>& params) const;
    bool allowsPlainHttp(const std::string& url) const;
    net::HttpClient& client() const;

    void start(const std::shared_ptr<MXPHttpRequest>& request, Kind kind, bool sync);
    void startAsynchronously(const std::shared_ptr<MXPHttpRequest>& request);
    void startSynchronously(const std::shared_ptr<MXPHttpRequest>& request);

    void onStarted(MXPHttpRequest& request, uint64_t bodyLength);
    void onConnected(MXPHttpRequest& request);
    void onReceivedHeaders(const net::HttpResponseHead& head);
    void onFinished(MXPHttpRequest& request, net::HttpResponse response);
    void onFailed(MXPHttpRequest& request, base::Error error);
    bool contains(const MXPHttpRequest& request) const;
    void remove(const MXPHttpRequest& request);

    std::shared_ptr<net::HttpClient> client_;
    bool online_ = true;
    double delay_ = kDefaultDelay;
    MXPHttpRequestTimeouts timeouts_;
    ParamHook paramHookBlock_;
    SidGenerator sidGenerator_;
    std::set<std::string> plainHttpServers_;
    Requests requests_;
    uint64_t bytesUpload_ = 0;
    uint64_t bytesDownload_ = 0;
    uint64_t bytesresponseHeader_ = 0;
};
