/*
 * Gives an owner its own view of the shared queue: requests are built by the queue's static
 * builders, then tied to this object by adopt(). From there the look-ups and cancelRequests() pass
 * `this` as a filter, so they see only requests that have this responder. State changes come back
 * through handleRequest() to the owner's handler.
 */
#include "mxp/core/network/MXPRequestResponder.h"

#include "mxp/core/network/MXPHttpRequest.h"
#include "mxp/core/network/MXPHttpRequestQueue.h"

namespace {

std::shared_ptr<base::Dictionary> dictionaryOf(const MXPRequestResponder::Pairs& pairs) {
    auto dict = base::Dictionary::create();
    for (const auto& [key, value] : pairs) {
        // Stops at the first incomplete pair instead of skipping it: with keys "a", "" and "c",
        // only "a" is kept. An empty list gives an empty dictionary, not null.
        if (key.empty() || !value.hasValue())
            break;
        dict->set(key, value);
    }
    return dict;
}

} // namespace

std::shared_ptr<MXPRequestResponder> MXPRequestResponder::create(Handler handler) {
    // The constructor is private, which rules out std::make_shared.
    return std::shared_ptr<MXPRequestResponder>(new MXPRequestResponder(std::move(handler)));
}

MXPRequestResponder::MXPRequestResponder(Handler handler) : handler_(std::move(handler)) {
}

// Without a handler, state changes are ignored.
void MXPRequestResponder::handleRequest(const std::shared_ptr<MXPHttpRequest>& request) {
    if (handler_)
        handler_(request);
}

std::shared_ptr<MXPHttpRequest> MXPRequestResponder::GET(const std::string& url, const Headers& headers,
                                                         const Cookies& cookies) {
    return adopt(MXPHttpRequestQueue::GET(url, headers, cookies));
}

std::shared_ptr<MXPHttpRequest> MXPRequestResponder::POST(const std::string& url,
                                                          const std::shared_ptr<base::Dictionary>& dict,
                                                          const Headers& headers, const Cookies& cookies) {
    return adopt(MXPHttpRequestQueue::POST(url, dict, headers, cookies));
}

std::shared_ptr<MXPHttpRequest> MXPRequestResponder::POST(const std::string& url,
                                                          const std::shared_ptr<base::Dictionary>& files,
                                                          const std::shared_ptr<base::Dictionary>& dict,
                                                          const Headers& headers, const Cookies& cookies) {
    return adopt(MXPHttpRequestQueue::POST(url, files, dict, headers, cookies));
}

// Passes no headers or cookies. It goes through the dictionary overload of this class, which does
// the adopting.
std::shared_ptr<MXPHttpRequest> MXPRequestResponder::POST(const std::string& url, const Pairs& params) {
    return POST(url, dictionaryOf(params), nullptr, {});
}

std::shared_ptr<MXPHttpRequest>
MXPRequestResponder::POST(const std::string& url, const std::shared_ptr<base::Dictionary>& files, const Pairs& params) {
    return POST(url, files, dictionaryOf(params), nullptr, {});
}

bool MXPRequestResponder::requestingURL() const {
    // The empty URL matches every request, leaving the responder as the only filter.
    return MXPHttpRequestQueue::sharedInstance()->requesting({}, this);
}

bool MXPRequestResponder::requestingURL(const std::string& url) const {
    return MXPHttpRequestQueue::sharedInstance()->requesting(url, this);
}

std::vector<std::shared_ptr<MXPHttpRequest>> MXPRequestResponder::requests() const {
    return MXPHttpRequestQueue::sharedInstance()->requests({}, this);
}

std::vector<std::shared_ptr<MXPHttpRequest>> MXPRequestResponder::requests(const std::string& url) const {
    return MXPHttpRequestQueue::sharedInstance()->requests(url, this);
}

void MXPRequestResponder::cancelRequests() {
    // `this` is never null, so this cannot turn into the cancel-everything case of a null
    // responder. The handler hears of each cancel before this returns.
    MXPHttpRequestQueue::sharedInstance()->cancelRequestByResponder(this);
}

// Passes on the null a builder returns while the queue is offline. The weak reference means that a
// running request does not keep its responder alive.
std::shared_ptr<MXPHttpRequest> MXPRequestResponder::adopt(std::shared_ptr<MXPHttpRequest> request) {
    // Events reach the request through the main loop, never inside the
    // builder, so the responder is in place before the first one.
    if (request)
        request->setResponder(base::weakFrom(*this));
    return request;
}
