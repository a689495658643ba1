/*
 * Signs the passport's posts, sends them and sorts the JSON answers into success or an error with
 * a text and a code. Each post wraps its parameters in a build function that send runs anew for
 * every attempt, so signature and connect address are made afresh. The count of retries left
 * drives both the loop and the choice of address. Transport errors and unreadable answers lead to
 * another attempt, while an error code from the server ends the call. A GET skips signing, retries
 * and sorting and delivers the raw body.
 */
#include "paqi/service/PAQIHTTPService.h"

#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/common/PAQIJSONUtility.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/common/PAQITransport.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/service/PAQISignedForm.h"

#include "platform/base/Url.h"

namespace {

void append(base::Data& body, std::string_view text) {
    body.insert(body.end(), text.begin(), text.end());
}

base::Error serviceError(std::string text, int64_t code) {
    return base::Error(std::move(text), code);
}

} // namespace

// The list is filled on first use: environment type 1 takes the configured addresses, any other
// type stores an empty list. A later change of environment does not refresh it; setIpArray
// replaces it.
std::vector<std::string> PAQIHTTPService::ipArray() {
    std::lock_guard lock(mutex_);
    if (!ipArray_) {
        ipArray_ = PAQIMainManager::sharedManager()->environmentType() == 1 ? PAQISettings::serverAddresses()
                                                                            : std::vector<std::string>{};
    }
    return *ipArray_;
}

void PAQIHTTPService::setIpArray(std::vector<std::string> addresses) {
    std::lock_guard lock(mutex_);
    ipArray_ = std::move(addresses);
}

bool PAQIHTTPService::enableRetry() const {
    return enableRetry_;
}

// The flag governs the choice of a connect address; the loop in send does not read it.
void PAQIHTTPService::setEnableRetry(bool enable) {
    enableRetry_ = enable;
}

std::string PAQIHTTPService::genSig(const base::Dictionary& params) {
    return PAQISignedForm::genSig(params);
}

// Despite its name, `retriedTime` counts the retries left. At kDefaultRetries, the first attempt
// of a default call, no address is given. Later the count is the index: with two addresses, 1
// picks the second and 0 the first, while 5 is out of range and falls back to the first. A URL
// without a host, such as a relative path, gets none.
std::optional<std::string> PAQIHTTPService::connectAddressForURL(const std::string& url, int retriedTime) {
    if (retriedTime == kDefaultRetries || !enableRetry_)
        return std::nullopt;
    auto parsed = base::Url::parse(url);
    auto addresses = ipArray();
    if (addresses.empty() || !parsed || parsed->host().empty())
        return std::nullopt;
    size_t index =
        retriedTime >= 0 && static_cast<size_t>(retriedTime) < addresses.size() ? static_cast<size_t>(retriedTime) : 0;
    return addresses[index];
}

// Success returns the same dictionary. An answer whose errno is absent or not readable as an
// integer is an error with kNoErrnoCode; any other failing answer keeps the server's code. An
// empty errmsg counts as missing and gives way to kUnknownText.
std::variant<std::shared_ptr<base::Dictionary>, base::Error>
PAQIHTTPService::classify(const std::shared_ptr<base::Dictionary>& answer) {
    auto message = PAQIDictionaryAddition::stringForKey(answer, "errmsg");
    const std::string text = message && !message->empty() ? *message : kUnknownText;
    const auto* errnoValue = answer->find("errno");
    auto code = errnoValue ? PAQIDictionaryAddition::integerOf(*errnoValue) : std::nullopt;
    if (!code)
        return serviceError(text, kNoErrnoCode);
    if (isSuccessCode(*code))
        return answer;
    return serviceError(text, *code);
}

// Makes up to `retries` + 1 attempts. Starting at 2, transport errors lead through 2, 1 and 0, and
// the call with -1 sends nothing and reports the network error. A build that returns nothing fails
// at once, as another attempt would have the same parameters.
void PAQIHTTPService::send(std::function<std::optional<net::HttpRequest>(int retries)> build, int retries,
                           Success success, Failure failure) {
    if (retries < 0) {
        if (failure)
            failure(serviceError(kNetworkText, kNetworkCode));
        return;
    }
    auto request = build(retries);
    if (!request) {
        if (failure)
            failure(serviceError(kUnknownText, kNoErrnoCode));
        return;
    }
    auto next = [self = base::sharedFrom(*this), build, retries, success, failure]() {
        self->send(build, retries - 1, success, failure);
    };
    client_.executeRequest(
        std::move(*request),
        [retries, next, success, failure](base::Data body) {
            auto answer = PAQIJSONUtility::objectFromJSONData(body);
            auto fields = answer.dictionary();
            if (!fields) {
                // The last unreadable answer must be reported here: calling next at 0 would go to
                // -1 and report a network error instead of a service error.
                if (retries > 0)
                    next();
                else if (failure)
                    failure(serviceError(kServiceText, kNotJsonCode));
                return;
            }
            auto sorted = classify(fields);
            if (auto* error = std::get_if<base::Error>(&sorted)) {
                if (failure)
                    failure(*error);
            } else if (success) {
                success(fields);
            }
        },
        [next](base::Error) { next(); });
}

void PAQIHTTPService::postWithInterface(const std::string& interface, const std::shared_ptr<base::Dictionary>& params,
                                        Success success, Failure failure) {
    postWithInterface(interface, params, kDefaultRetries, std::move(success), std::move(failure));
}

void PAQIHTTPService::postWithInterface(const std::string& interface, const std::shared_ptr<base::Dictionary>& params,
                                        int retryingNumberOfTimes, Success success, Failure failure) {
    // Later attempts run after this call has returned, so they read a copy that the caller's
    // changes to its dictionary do not reach. Null parameters become an empty dictionary and are
    // still signed.
    auto copied = params ? params->copy() : base::Dictionary::create();
    auto build = [self = base::sharedFrom(*this), interface, copied](int retries) -> std::optional<net::HttpRequest> {
        auto signed_ = PAQISignedForm::sign(*copied, PAQIMainManager::sharedManager()->appkey());
        if (!signed_)
            return std::nullopt;
        auto request = self->client_.requestWithMethod("POST", interface, signed_);
        if (request)
            request->connectAddress = self->connectAddressForURL(interface, retries);
        return request;
    };
    send(std::move(build), retryingNumberOfTimes, std::move(success), std::move(failure));
}

void PAQIHTTPService::getWithInterface(const std::string& interface, const std::shared_ptr<base::Dictionary>& params,
                                       DataSuccess success, Failure failure) {
    auto request = client_.requestWithMethod("GET", interface, params);
    // The text is replaced by the general network text, but the transport's own code is kept.
    client_.executeRequest(std::move(*request), std::move(success), [failure](base::Error error) {
        if (failure)
            failure(serviceError(kNetworkText, error.code()));
    });
}

// Writes one part for each parameter, then the file part, then the closing boundary. `mimeType` is
// only the part after "image/": "png" gives "Content-Type: image/png".
base::Data PAQIHTTPService::multipartBody(const base::Dictionary& params, const base::Data& fileData,
                                          const std::string& mimeType) {
    const std::string boundaryLine = std::string("--") + kBoundary + "\r\n";
    base::Data body;
    for (const auto& [name, value] : params) {
        append(body, boundaryLine);
        append(body, "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n");
        append(body, PAQISignedForm::plainText(value));
        append(body, "\r\n");
    }
    append(body, boundaryLine);
    append(body, "Content-Disposition: form-data; name=\"file\"; filename=\"file\"\r\n");
    append(body, "Content-Type: image/" + mimeType + "\r\n\r\n");
    body.insert(body.end(), fileData.begin(), fileData.end());
    // The leading line break ends the file's bytes, and the two dashes after the boundary mark the
    // end of the body.
    append(body, std::string("\r\n--") + kBoundary + "--\r\n");
    return body;
}

std::optional<net::HttpRequest> PAQIHTTPService::requestForUploadFileWithURL(
    const std::string& url, const base::Data& fileData, const std::string& mimeType,
    const std::shared_ptr<base::Dictionary>& params, int retryingNumberOfTimes) {
    // The signature covers the parameters only; the file's bytes are not passed to it.
    auto signed_ =
        PAQISignedForm::sign(params ? *params : base::Dictionary(), PAQIMainManager::sharedManager()->appkey());
    if (!signed_)
        return std::nullopt;
    // Built without the client, so the URL is used as given, with the upload timeout and no base
    // URL.
    auto request = PAQITransport::request(url, "POST", kUploadTimeout);
    request.connectAddress = connectAddressForURL(url, retryingNumberOfTimes);
    request.headers.emplace_back("Accept-Encoding", "gzip");
    request.bodyFormat = net::HttpRequest::BodyFormat::Raw;
    // Must name the same boundary that multipartBody writes, or the receiver cannot split the
    // parts.
    request.rawContentType = std::string("multipart/form-data; charset=utf-8; boundary=") + kBoundary;
    request.rawBody = multipartBody(*signed_, fileData, mimeType);
    return request;
}

void PAQIHTTPService::postFileWithInterface(const std::string& interface, const base::Data& fileData,
                                            const std::string& mimeType,
                                            const std::shared_ptr<base::Dictionary>& params, Success success,
                                            Failure failure) {
    postFileWithURL(interface, fileData, mimeType, params, kDefaultRetries, std::move(success), std::move(failure));
}

void PAQIHTTPService::postFileWithURL(const std::string& url, const base::Data& fileData, const std::string& mimeType,
                                      const std::shared_ptr<base::Dictionary>& params, int retryingNumberOfTimes,
                                      Success success, Failure failure) {
    auto copied = params ? params->copy() : base::Dictionary::create();
    // The file's bytes are captured by value, since retries need them after the caller's buffer
    // may be gone.
    auto build = [self = base::sharedFrom(*this), url, fileData, mimeType, copied](int retries) {
        return self->requestForUploadFileWithURL(url, fileData, mimeType, copied, retries);
    };
    send(std::move(build), retryingNumberOfTimes, std::move(success), std::move(failure));
}
