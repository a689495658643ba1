/*
 * Builds GET, form and multipart requests and keeps the settings they are built from. While
 * online_ is false a builder returns null. Otherwise build() creates the request with what the
 * three kinds share, the builder sets method and time-outs, the add helpers append headers,
 * cookies and form values, and start() enters it in requests_ and sends it at once or after a
 * delay. The static builders forward to the shared queue with sync off. Time-outs, hook and
 * plain-http servers are read during building, so changing them leaves requests already built as
 * they are.
 */
#include "mxp/core/network/MXPHttpRequestQueue.h"

#include "mxp/core/storage/MXPMurmurHash.h"

#include "platform/base/Url.h"
#include "platform/net/HttpClient.h"

namespace {

constexpr const char* kNetTypeKey = "net_type";
constexpr const char* kKeepAliveKey = "ka";
constexpr const char* kDefaultFileContentType = "image/jpeg";

// Text of a value for a form field or the "net" header: a string goes out as it is, anything else
// as its description().
std::string formText(const base::Value& value) {
    if (const auto* text = value.string())
        return *text;
    return value.description();
}

// "scheme://host:port" of a URL, the port always written; empty when the
// text is not an absolute URL.
std::string originOf(const std::string& text) {
    auto url = base::Url::parse(text);
    if (!url || url->isRelative() || url->host().empty())
        return {};
    const auto scheme = url->scheme();
    const int port = url->port().value_or(scheme == "https" ? 443 : 80);
    return scheme + "://" + url->host() + ":" + std::to_string(port);
}

} // namespace

// requests_ is still empty here, so the reset cancels nothing. It is needed for sidGenerator_,
// which has no initialiser and which addSid() calls without testing for an empty function.
MXPHttpRequestQueue::MXPHttpRequestQueue() {
    resetForTesting();
}

std::shared_ptr<MXPHttpRequest> MXPHttpRequestQueue::GET(const std::string& url, const Headers& headers,
                                                         const Cookies& cookies) {
    return sharedInstance()->GET(url, false, headers, cookies);
}

std::shared_ptr<MXPHttpRequest> MXPHttpRequestQueue::POST(const std::string& url,
                                                          const std::shared_ptr<base::Dictionary>& params,
                                                          const Headers& headers, const Cookies& cookies) {
    return sharedInstance()->POST(url, params, false, headers, cookies);
}

std::shared_ptr<MXPHttpRequest> MXPHttpRequestQueue::POST(const std::string& url,
                                                          const std::shared_ptr<base::Dictionary>& files,
                                                          const std::shared_ptr<base::Dictionary>& params,
                                                          const Headers& headers, const Cookies& cookies) {
    return sharedInstance()->POST(url, files, {}, params, false, headers, cookies);
}

// A request counts from start() on, so one still waiting out its delay makes this true before
// anything is sent.
bool MXPHttpRequestQueue::isNetworkInUse() {
    return !sharedInstance()->requests_.empty();
}

double MXPHttpRequestQueue::bandwidthUsedPerSecond() {
    return sharedInstance()->client().averageBandwidth();
}

// A GET gets no sid and no form values, and the hook is not called for it. Its priority is set
// here because build() sets one for posts only.
std::shared_ptr<MXPHttpRequest> MXPHttpRequestQueue::GET(const std::string& url, bool sync, const Headers& headers,
                                                         const Cookies& cookies) {
    if (!online_)
        return nullptr;
    auto request = build(Kind::Get, url);
    auto& http = request->mutableRequest();
    http.method = "GET";
    http.timeout = timeouts_.get;
    http.overallTimeout = timeouts_.callOverall;
    http.priority = net::HttpRequest::kLowPriority;
    addHeadersAndCookies(*request, headers, cookies);
    start(request, Kind::Get, sync);
    return request;
}

// With "net_type" at "1" the time-out is fastFormPost (10 s by default); any other value, such as
// "2", gives formPost (30 s). addSid() comes before addHeadersAndCookies(), so "sid" and "net"
// stand ahead of the caller's headers. addFormValues() comes last so that the hook is given a
// request that already carries both.
std::shared_ptr<MXPHttpRequest> MXPHttpRequestQueue::POST(const std::string& url,
                                                          const std::shared_ptr<base::Dictionary>& params, bool sync,
                                                          const Headers& headers, const Cookies& cookies) {
    if (!online_)
        return nullptr;
    auto request = build(Kind::FormPost, url);
    auto& http = request->mutableRequest();
    http.method = "POST";
    http.bodyFormat = net::HttpRequest::BodyFormat::UrlEncoded;
    // Without "net_type" the client's own default time-out stays.
    if (auto netType = params ? params->get(kNetTypeKey) : base::Value(); netType.hasValue())
        http.timeout = formText(netType) == "1" ? timeouts_.fastFormPost : timeouts_.formPost;
    http.overallTimeout = timeouts_.callOverall;
    addSid(*request, params);
    addHeadersAndCookies(*request, headers, cookies);
    addFormValues(request, params);
    start(request, Kind::FormPost, sync);
    return request;
}

std::shared_ptr<MXPHttpRequest> MXPHttpRequestQueue::POST(const std::string& url,
                                                          const std::shared_ptr<base::Dictionary>& files,
                                                          const std::string& contentType,
                                                          const std::shared_ptr<base::Dictionary>& params, bool sync,
                                                          const Headers& headers, const Cookies& cookies) {
    if (!online_)
        return nullptr;
    auto request = build(Kind::Multipart, url);
    auto& http = request->mutableRequest();
    http.method = "POST";
    http.bodyFormat = net::HttpRequest::BodyFormat::Multipart;
    http.timeout = timeouts_.multipart;
    http.overallTimeout = timeouts_.multipartOverall;
    addSid(*request, params);
    addHeadersAndCookies(*request, headers, cookies);
    addFormValues(request, params);
    const std::string partType = contentType.empty() ? kDefaultFileContentType : contentType;
    if (files) {
        // Entries that hold no data are skipped without an error. The parts are added after
        // addFormValues(), so the hook runs before they are in the request.
        for (const auto& [name, value] : *files) {
            if (const auto* bytes = value.data())
                http.fileParts.push_back({name, name, partType, *bytes});
        }
    }
    start(request, Kind::Multipart, sync);
    return request;
}

std::shared_ptr<MXPHttpRequest> MXPHttpRequestQueue::build(Kind kind, const std::string& url) {
    auto request = MXPHttpRequest::create(url);
    auto& http = request->mutableRequest();
    http.retriesOnTimeout = timeouts_.retriesOnTimeout;
    // Decided once, from the URL's origin: a server allowed later does not change a request
    // already built.
    http.allowsPlainHttp = allowsPlainHttp(url);
    if (kind != Kind::Get) {
        // Posts go ahead of fetches, and open their own connection unless
        // the form values ask to keep one.
        http.priority = net::HttpRequest::kHighPriority;
        http.persistentConnection = false;
    }
    return request;
}

void MXPHttpRequestQueue::addHeadersAndCookies(MXPHttpRequest& request, const Headers& headers,
                                               const Cookies& cookies) const {
    auto& http = request.mutableRequest();
    if (headers) {
        // Only string values become headers. A number is dropped here, whereas formText() would
        // turn it into text for a form value.
        for (const auto& [name, value] : *headers) {
            if (const auto* text = value.string())
                http.headers.emplace_back(name, *text);
        }
    }
    http.cookies.insert(http.cookies.end(), cookies.begin(), cookies.end());
}

// Without "net_type" in the form values neither header is added and the generator is not called.
// An empty id leaves both out as well.
void MXPHttpRequestQueue::addSid(MXPHttpRequest& request, const std::shared_ptr<base::Dictionary>& params) const {
    auto netType = params ? params->get(kNetTypeKey) : base::Value();
    if (!netType.hasValue())
        return;
    auto sid = sidGenerator_();
    if (sid.empty())
        return;
    // The request keeps its own copy, taken before the next line moves the string into the header.
    request.sid_ = sid;
    request.mutableRequest().headers.emplace_back("sid", std::move(sid));
    request.mutableRequest().headers.emplace_back("net", formText(netType));
}

void MXPHttpRequestQueue::addFormValues(const std::shared_ptr<MXPHttpRequest>& request,
                                        const std::shared_ptr<base::Dictionary>& params) const {
    auto& http = request->mutableRequest();
    if (params) {
        // Presence alone decides: "ka" keeps the connection even when its value is "0". The loop
        // below still adds it as a form value like the other entries.
        if (params->contains(kKeepAliveKey)) {
            http.persistentConnection = true;
            http.keepAliveTimeout = timeouts_.keepAlive;
        }
        for (const auto& [name, value] : *params)
            http.formValues.emplace_back(name, formText(value));
    }
    if (!paramHookBlock_)
        return;
    // The hook sees the caller's values already in place. What it returns is appended, not merged,
    // so a name found in both ends up in the list twice, the caller's value first. A null result
    // adds nothing.
    if (auto extra = paramHookBlock_(request)) {
        for (const auto& [name, value] : *extra)
            http.formValues.emplace_back(name, formText(value));
    }
}

// Only http origins are stored. An https URL, or text that yields an empty origin, changes
// nothing; the set therefore never holds an empty string, and allowsPlainHttp() is false for a URL
// that cannot be parsed.
void MXPHttpRequestQueue::allowPlainHttp(const std::string& server) {
    if (auto origin = originOf(server); origin.starts_with("http://"))
        plainHttpServers_.insert(std::move(origin));
}

net::HttpClient& MXPHttpRequestQueue::client() const {
    return client_ ? *client_ : net::HttpClient::shared();
}

bool MXPHttpRequestQueue::allowsPlainHttp(const std::string& url) const {
    return plainHttpServers_.contains(originOf(url));
}

// The flag is set before the cancelling, so a responder that tries to start a new request when it
// hears of the cancel gets null instead of refilling the queue.
void MXPHttpRequestQueue::setOnline(bool online) {
    online_ = online;
    if (!online)
        cancelAllRequests();
}

// Cancelling has to come first: cancelRequest() passes each handle to client(), which must still
// be the client that started it. Replacing client_ earlier would hand the old handles to the new
// client.
void MXPHttpRequestQueue::resetForTesting(std::shared_ptr<net::HttpClient> client) {
    cancelAllRequests();
    // The shared client lives for the whole process; it is only borrowed.
    client_ = std::move(client);
    sidGenerator_ = MurmurHash::UUIDMurmurHashResult;
    online_ = true;
    delay_ = kDefaultDelay;
    timeouts_ = {};
    paramHookBlock_ = nullptr;
    plainHttpServers_.clear();
    bytesUpload_ = bytesDownload_ = bytesresponseHeader_ = 0;
}
