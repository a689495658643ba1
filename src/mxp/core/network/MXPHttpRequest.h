#pragma once

#include "platform/base/Error.h"
#include "platform/base/SharedRoot.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace base {
class Timer;
}

class MXPRequestResponder;
class MXPHttpRequestQueue;

// One request of the framework queue: what is sent, where it is in its life
// and what came back. States only move forward; 3, 4 and 5 are final.
class MXPHttpRequest final : public base::SharedRoot {
public:
    enum State : int32_t {
        kCreated = 0,
        kSending = 1,
        kReceiving = 2,
        kSucceeded = 3,
        kFailed = 4,
        kCancelled = 5,
    };
    using Callback = std::function<void(const std::shared_ptr<MXPHttpRequest>&)>;

    // Every time stamp takes the present time.
    static std::shared_ptr<MXPHttpRequest> create(std::string url);
    MXPHttpRequest(const MXPHttpRequest&) = delete;
    MXPHttpRequest& operator=(const MXPHttpRequest&) = delete;

    State state() const { return state_; }
    // -1 once the transfer failed; a reply of any status leaves it at 0.
    int64_t errorCode() const { return errorCode_; }
    // The client's failure (domain net::HttpError::kDomain) once the
    // transfer failed; nothing for a reply of any status.
    const std::optional<base::Error>& libraryError() const { return libraryError_; }
    // Not kept alive by the request; told of every state change.
    std::shared_ptr<MXPRequestResponder> responder() const { return responder_.lock(); }
    void setResponder(std::weak_ptr<MXPRequestResponder> responder) { responder_ = std::move(responder); }
    // Called after the responder at every state change and progress call.
    void setBlockReqCallback(Callback callback) { blockReqCallback_ = std::move(callback); }
    // The id sent in the "sid" header; empty when none was sent.
    const std::string& sid() const { return sid_; }

    // Absolute seconds (since 2001-01-01 UTC); a stamp not reached yet equals
    // initTimeStamp.
    double initTimeStamp() const { return initTimeStamp_; }
    double sendTimeStamp() const { return sendTimeStamp_; }
    double recvTimeStamp() const { return recvTimeStamp_; }
    double doneTimeStamp() const { return doneTimeStamp_; }
    // Seconds spent resolving the host name; 0 until reported.
    double dnsTime() const { return dnsTime_->load(); }

    double timeCostPending() const { return sendTimeStamp_ - initTimeStamp_; }
    double timeCostOverDNS() const;
    double timeCostConnect() const { return recvTimeStamp_ - sendTimeStamp_; }
    double timeCostOverAir() const { return doneTimeStamp_ - sendTimeStamp_; }
    double timeCostRecving() const { return doneTimeStamp_ - recvTimeStamp_; }

    // Estimates of the bytes on the wire: header estimate plus body length
    // when sent, raw body plus the queue's last reply-header estimate when
    // received.
    uint64_t transSendBytes() const { return transSendSize_; }
    uint64_t transReceiveBytes() const { return transReceiveSize_; }
    // The request body length, known once the request started.
    uint64_t uploadBytes() const { return postLength_; }
    uint64_t uploadTotalBytes() const { return postLength_; }
    // The reply body as received (before any decoding).
    uint64_t downloadBytes() const;
    // The length the reply declared; 0 when it declared none.
    uint64_t downloadTotalBytes() const;
    // True only while a receive progress call is being delivered.
    bool recvProgressed() const { return recvProgressed_; }
    // True only while a send progress call is being delivered.
    bool sendProgressed() const { return sendProgressed_; }
    // Body bytes sent so far by the present attempt.
    uint64_t sentBytes() const { return sentBytes_; }

    // For every header: its length, its value's length (UTF-16 units) and 1.
    uint64_t getRequestHeaderLen() const;
    static uint64_t getResponseHeaderLen(const net::HttpFields& headers);

    // "METHOD URL, state ==> S, UP/DOWN"
    std::string description() const;

    // What is sent; the queue fills it while building.
    const net::HttpRequest& request() const { return request_; }
    net::HttpRequest& mutableRequest() { return request_; }
    // The reply, once one arrived.
    const std::optional<net::HttpResponse>& response() const { return response_; }
    int responseStatusCode() const { return response_ ? response_->head.statusCode : 0; }
    // Waiting for its delayed start.
    bool isStartPending() const { return startTimer_ != nullptr; }
    // Succeeded, failed or cancelled: no further state follows.
    bool hasEnded() const { return state_ >= kSucceeded; }

    // Stores the state, stamps its time and tells the responder, then the
    // callback; a change to the present state does nothing.
    void changeState(State state);
    // Tells the responder and the callback that reply bytes came in.
    void updateRecvProgress();
    // Tells the responder and the callback that body bytes went out.
    void updateSendProgress(uint64_t sentBytes);

private:
    friend class MXPHttpRequestQueue;

    explicit MXPHttpRequest(std::string url);

    void notifyListeners();

    net::HttpRequest request_;
    std::optional<net::HttpResponse> response_;
    net::HttpHandle handle_ = 0;
    std::shared_ptr<base::Timer> startTimer_;

    State state_ = kCreated;
    int64_t errorCode_ = 0;
    std::optional<base::Error> libraryError_;
    std::weak_ptr<MXPRequestResponder> responder_;
    Callback blockReqCallback_;
    std::string sid_;

    double initTimeStamp_;
    double sendTimeStamp_;
    double recvTimeStamp_;
    double doneTimeStamp_;
    // Written on the client's worker thread.
    std::shared_ptr<std::atomic<double>> dnsTime_ = std::make_shared<std::atomic<double>>(0.0);

    uint64_t postLength_ = 0;
    uint64_t transSendSize_ = 0;
    uint64_t transReceiveSize_ = 0;
    bool recvProgressed_ = false;
    bool sendProgressed_ = false;
    uint64_t sentBytes_ = 0;
};
