#include "mxp/core/network/MXPHttpRequest.h"

#include "mxp/core/network/MXPRequestResponder.h"

#include "platform/base/Clock.h"
#include "platform/base/StringFormat.h"
#include "platform/base/Timer.h"
#include "platform/base/Utf16.h"

std::shared_ptr<MXPHttpRequest> MXPHttpRequest::create(std::string url) {
    return std::shared_ptr<MXPHttpRequest>(new MXPHttpRequest(std::move(url)));
}

MXPHttpRequest::MXPHttpRequest(std::string url) {
    request_.url = std::move(url);
    initTimeStamp_ = base::Clock::current().absoluteTime();
    sendTimeStamp_ = recvTimeStamp_ = doneTimeStamp_ = initTimeStamp_;
}

double MXPHttpRequest::timeCostOverDNS() const {
    const double dns = dnsTime();
    return dns > 0 ? dns : 0;
}

uint64_t MXPHttpRequest::downloadBytes() const {
    return response_ ? response_->rawBody.size() : 0;
}

uint64_t MXPHttpRequest::downloadTotalBytes() const {
    return response_ ? response_->head.expectedContentLength.value_or(0) : 0;
}

uint64_t MXPHttpRequest::getRequestHeaderLen() const {
    return getResponseHeaderLen(request_.headers);
}

uint64_t MXPHttpRequest::getResponseHeaderLen(const net::HttpFields& headers) {
    uint64_t length = 0;
    for (const auto& [name, value] : headers)
        length += base::utf16Length(name) + base::utf16Length(value) + 1;
    return length;
}

std::string MXPHttpRequest::description() const {
    return base::format("%@ %@, state ==> %d, %d/%d", request_.method, request_.url, state_,
                        static_cast<int>(uploadBytes()), static_cast<int>(downloadBytes()));
}

void MXPHttpRequest::changeState(State state) {
    if (state == state_)
        return;
    state_ = state;
    const double now = base::Clock::current().absoluteTime();
    if (state == kSending)
        sendTimeStamp_ = now;
    else if (state == kReceiving)
        recvTimeStamp_ = now;
    else if (state >= kSucceeded)
        doneTimeStamp_ = now;
    notifyListeners();
}

void MXPHttpRequest::updateRecvProgress() {
    recvProgressed_ = true;
    notifyListeners();
    recvProgressed_ = false;
}

void MXPHttpRequest::updateSendProgress(uint64_t sentBytes) {
    sentBytes_ = sentBytes;
    sendProgressed_ = true;
    notifyListeners();
    sendProgressed_ = false;
}

void MXPHttpRequest::notifyListeners() {
    // A listener may drop the last outside reference (a cancel removes the
    // request from the queue's list): keep it for the whole call.
    auto self = base::sharedFrom(*this);
    if (auto responder = responder_.lock())
        responder->handleRequest(self);
    if (auto callback = blockReqCallback_)
        callback(self);
}
