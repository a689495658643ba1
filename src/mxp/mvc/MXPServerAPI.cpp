#include "mxp/mvc/MXPServerAPI.h"

#include "mxp/mvc/MXPServerAPIError.h"
#include "mxp/mvc/MXPServerAPIHelper.h"

#include "mxp/core/MXPExtensionData.h"
#include "mxp/core/MXPLog.h"
#include "mxp/core/network/MXPHttpRequest.h"
#include "mxp/core/network/MXPHttpRequestQueue.h"
#include "mxp/core/network/MXPRequestResponder.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"

#include <algorithm>
#include <cctype>

namespace {

// Counts a reference the call holds on itself for as long as it lives.
class OwnReference {
public:
    explicit OwnReference(long& count) : count_(count) { ++count_; }
    ~OwnReference() { --count_; }
    OwnReference(const OwnReference&) = delete;
    OwnReference& operator=(const OwnReference&) = delete;

private:
    long& count_;
};

constexpr double kDefaultTimeout = 20;

double now() {
    return base::Clock::current().absoluteTime();
}

// Whether the text starts with "scheme://".
bool hasScheme(std::string_view text) {
    const size_t end = text.find("://");
    if (end == std::string_view::npos || end == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    return std::all_of(text.begin(), text.begin() + end, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

std::string serverAddress(const std::string& text) {
    // Only a server without any scheme is taken as plain http: "https://"
    // stays as written.
    std::string server = hasScheme(text) ? text : "http://" + text;
    if (server.ends_with('/'))
        server.pop_back();
    return server;
}

} // namespace

std::shared_ptr<MXPServerAPI> MXPServerAPI::create(const std::string& server, double timeout) {
    return std::shared_ptr<MXPServerAPI>(new MXPServerAPI(server, timeout));
}

MXPServerAPI::MXPServerAPI(const std::string& server, double timeout)
    : server_(serverAddress(server)), timeout_s_(timeout > 0 ? timeout : kDefaultTimeout) {
}

MXPServerAPI::~MXPServerAPI() {
    if (!httpClient_)
        return;
    // As cancel() does, without anyone left to hear of it.
    const auto requestState = httpClient_->state();
    if (requestState == MXPHttpRequest::kSending || requestState == MXPHttpRequest::kReceiving) {
        MXPServerAPIHelper::sharedInstance()->manualCancelApi(api_);
        MXPHttpRequestQueue::sharedInstance()->cancelRequest(httpClient_);
    }
    httpClient_->setResponder({});
}

bool MXPServerAPI::accessAPI(const std::string& api, const std::shared_ptr<base::Dictionary>& params,
                             const std::shared_ptr<base::Dictionary>& files, int32_t requestMethod, Block block) {
    netCost_ = parseCost_ = totalCost_ = 0;
    dropRequest();
    api_ = api.starts_with('/') ? api : "/" + api;
    reqParams_ = params;
    files_ = files;
    userBlock_ = std::move(block);
    state_ = kSent;
    error_.reset();
    parsedData_ = {};
    rawData_.reset();
    rawString_.reset();

    if (auto refused = errorBeforeSending()) {
        state_ = kFailed;
        error_ = std::move(refused);
        MXP_WARNING(-1, "call refused before sending: %@",
                    error_->userInfoValue(MXPServerAPIError::kReasonKey).stringOr(error_->localizedDescription()));
        finish();
        return false;
    }
    const auto protobufBody = getProtobufRequest();
    const auto formValues = protobufBody ? nullptr : addExtraParams();
    MXPServerAPIHelper::sharedInstance()->reqApiName(api_);
    httpClient_ = send(requestMethod, protobufBody, formValues);
    startTime_ = now();
    if (httpClient_)
        return true;
    // The queue is offline: the call ends here rather than waiting for ever.
    MXPServerAPIHelper::sharedInstance()->resApiName(api_);
    state_ = kFailed;
    error_ = MXPServerAPIError::network();
    MXP_WARNING(-1, "network error");
    finish();
    return false;
}

bool MXPServerAPI::accessAPI(const std::string& api, const std::shared_ptr<base::Dictionary>& params,
                             const std::shared_ptr<base::Dictionary>& files, Block block) {
    return accessAPI(api, params, files, kMethodPOST, std::move(block));
}

bool MXPServerAPI::accessAPI(const std::string& api, const std::shared_ptr<base::Dictionary>& params, Block block) {
    return accessAPI(api, params, nullptr, kMethodPOST, std::move(block));
}

void MXPServerAPI::cancel() {
    if (!httpClient_)
        return;
    const auto requestState = httpClient_->state();
    if (requestState != MXPHttpRequest::kSending && requestState != MXPHttpRequest::kReceiving)
        return;
    MXPServerAPIHelper::sharedInstance()->manualCancelApi(api_);
    responder().cancelRequests();
}

bool MXPServerAPI::refresh() {
    // Copies: the call resets what it is given.
    auto api = api_;
    auto params = reqParams_;
    auto files = files_;
    auto block = userBlock_;
    return accessAPI(api, params, files, std::move(block));
}

MXPRequestResponder& MXPServerAPI::responder() {
    // Made on first use: in the constructor the call is not owned yet, so it
    // could not be held weakly.
    if (!responder_)
        responder_ = MXPRequestResponder::create(base::bindWeak(*this, &MXPServerAPI::handleRequest));
    return *responder_;
}

const std::optional<std::string>& MXPServerAPI::rawString() const {
    if (!rawString_)
        rawString_ = rawData_ ? MXPExtension::UTF8String(*rawData_) : std::nullopt;
    return *rawString_;
}

std::shared_ptr<MXPHttpRequest> MXPServerAPI::send(int32_t requestMethod, const std::optional<base::Data>& protobufBody,
                                                   const std::shared_ptr<base::Dictionary>& params) {
    // A server set as "http://" is the setting that allows plain http to it.
    if (server_.starts_with("http://"))
        MXPHttpRequestQueue::sharedInstance()->allowPlainHttp(server_);
    const std::string url = server_ + api_;
    const auto headers = addExtraHttpHeaders();
    const auto cookies = addExtraCookieParams();
    // A GET carries only what its path holds.
    if (requestMethod == kMethodGET)
        return responder().GET(url, headers, cookies);
    auto parts = files_ ? files_->copy() : base::Dictionary::create();
    if (protobufBody)
        parts->set(kProtobufPartName, *protobufBody);
    if (!parts->empty())
        return responder().POST(url, parts, params, headers, cookies);
    return responder().POST(url, params, headers, cookies);
}

void MXPServerAPI::handleRequest(const std::shared_ptr<MXPHttpRequest>& request) {
    if (!request || request != httpClient_)
        return;
    // The responder holds the call while it tells it.
    const OwnReference held(ownReferences_);
    MXPServerAPIHelper::sharedInstance()->resApiName(api_);
    switch (request->state()) {
    case MXPHttpRequest::kSucceeded:
        state_ = kSucceeded;
        break;
    case MXPHttpRequest::kCancelled:
        state_ = kCancelled;
        break;
    case MXPHttpRequest::kFailed:
        state_ = kFailed;
        error_ = MXPServerAPIError::network();
        MXP_WARNING(-1, "network error");
        break;
    default:
        return;
    }
    netCost_ = now() - startTime_;
    downSize_ = static_cast<float>(request->downloadBytes());

    const double parseStart = now();
    const auto& response = request->response();
    rawData_ = response ? std::optional<base::Data>(response->body) : std::nullopt;
    rawString_.reset();
    dataCompressTime_ = now() - parseStart;
    // What was sent decides, not what came back.
    const auto& sent = request->request().headers;
    const bool isProtobuf = std::any_of(sent.begin(), sent.end(), [](const auto& field) {
        return field.first == kDataTypeHeader && field.second == "protobuf";
    });
    parseBodyIsProtobuf(isProtobuf);
    parseCost_ = now() - parseStart - dataCompressTime_;
    totalCost_ = now() - startTime_;
    finish();
}

void MXPServerAPI::finish() {
    // The block may drop the caller's last reference or start a new call.
    auto self = base::sharedFrom(*this);
    const OwnReference held(ownReferences_);
    if (state_ == kFailed)
        base::NotificationCenter::defaultCenter().post(kFailedNotification, self);
    if (auto block = userBlock_)
        block(*self);
}

void MXPServerAPI::dropRequest() {
    if (!httpClient_)
        return;
    cancel();
    httpClient_->setResponder({});
    httpClient_.reset();
}

std::optional<base::Error> MXPServerAPI::errorBeforeSending() {
    return std::nullopt;
}

std::optional<base::Data> MXPServerAPI::getProtobufRequest() {
    return std::nullopt;
}

std::shared_ptr<base::Dictionary> MXPServerAPI::addExtraParams() {
    return reqParams_;
}

std::shared_ptr<base::Dictionary> MXPServerAPI::addExtraHttpHeaders() {
    return nullptr;
}

std::vector<net::HttpCookie> MXPServerAPI::addExtraCookieParams() {
    return {};
}

void MXPServerAPI::parseBodyIsProtobuf(bool) {
}
