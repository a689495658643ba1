/*
 * Turns a method, a path and parameters into a request and hands it to the passport's transport.
 * postPath and getPath build and send in one step, while callers that must adjust the request
 * first use requestWithMethod and then executeRequest. The only state is the base URL, which
 * building reads and sending ignores.
 */
#include "paqi/service/PAQIHTTPClient.h"

#include "paqi/common/PAQITransport.h"
#include "paqi/service/PAQISignedForm.h"

#include "platform/base/Url.h"
#include "platform/net/HttpError.h"

std::string PAQIHTTPClient::stringEncodedWith(const base::Dictionary& parameters) {
    return PAQISignedForm::formText(parameters);
}

base::Data PAQIHTTPClient::dataEncodedWith(const base::Dictionary& parameters) {
    std::string text = stringEncodedWith(parameters);
    return base::Data(text.begin(), text.end());
}

std::optional<net::HttpRequest>
PAQIHTTPClient::requestWithMethod(const std::string& method, const std::string& path,
                                  const std::shared_ptr<base::Dictionary>& parameters) const {
    if (method.empty())
        return std::nullopt;
    std::string url = path;
    if (!baseURL_.empty()) {
        auto base = base::Url::parse(baseURL_);
        auto resolved = base ? base->resolved(path) : std::nullopt;
        // When the base URL does not parse or the path cannot be resolved against it, the two
        // strings are simply joined.
        url = resolved ? resolved->absoluteString() : baseURL_ + path;
    }
    const bool inQuery = method == "GET" || method == "HEAD" || method == "DELETE";
    if (parameters && inQuery)
        url += (url.find('?') == std::string::npos ? "?" : "&") + stringEncodedWith(*parameters);
    auto request = PAQITransport::request(std::move(url), method, kTimeout);
    if (parameters && !inQuery) {
        request.bodyFormat = net::HttpRequest::BodyFormat::Raw;
        request.rawContentType = "application/x-www-form-urlencoded; charset=utf-8";
        request.rawBody = dataEncodedWith(*parameters);
    }
    return request;
}

void PAQIHTTPClient::executeRequest(net::HttpRequest request, Success success, Failure failure) {
    PAQITransport::send(std::move(request), [success = std::move(success),
                                             failure = std::move(failure)](base::Result<net::HttpResponse> reply) {
        if (!reply.ok()) {
            // Either callback may be empty; the outcome is then dropped.
            if (failure)
                failure(reply.error());
            return;
        }
        if (success)
            success(std::move(reply).value().body);
    });
}

void PAQIHTTPClient::postPath(const std::string& path, const std::shared_ptr<base::Dictionary>& parameters,
                              Success success, Failure failure) {
    auto request = requestWithMethod("POST", path, parameters);
    // Dereferencing needs no check, since requestWithMethod returns nothing only for an empty
    // method.
    executeRequest(std::move(*request), std::move(success), std::move(failure));
}

void PAQIHTTPClient::getPath(const std::string& path, const std::shared_ptr<base::Dictionary>& parameters,
                             Success success, Failure failure) {
    auto request = requestWithMethod("GET", path, parameters);
    executeRequest(std::move(*request), std::move(success), std::move(failure));
}
