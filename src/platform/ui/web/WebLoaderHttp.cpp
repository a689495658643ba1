/*
 * Adapts the HTTP client to the WebLoader interface. load() copies the request and the options
 * into a client request and wires the client's two events to one completion: a response becomes a
 * WebResponse, a failure goes through urlErrorFor(). The callbacks hold no reference to the loader
 * itself, only to the completion and the address.
 */
#include "platform/ui/web/WebLoaderHttp.h"

#include "platform/net/HttpClient.h"
#include "platform/net/HttpError.h"

namespace ui {

HttpWebLoader::HttpWebLoader(Options options) : options_(options) {
}

// The shared client is looked up on each call. A client given in the options is not owned, so it
// must outlive the loader's use of it.
net::HttpClient& HttpWebLoader::client() const {
    return options_.client ? *options_.client : net::HttpClient::shared();
}

WebLoader::Handle HttpWebLoader::load(const WebRequest& request, Completion completion) {
    net::HttpRequest http;
    http.url = request.url;
    http.headers = request.headers;
    http.allowsPlainHttp = options_.allowsPlainHttp;
    http.timeout = options_.timeout;
    http.overallTimeout = options_.overallTimeout;
    // One completion shared by the two ends; exactly one of them runs.
    auto shared = std::make_shared<Completion>(std::move(completion));
    net::HttpClient::Events events;
    // The status is passed on without being judged, redirects included, and the page carries the
    // address that was requested.
    events.finished = [shared, url = request.url](net::HttpResponse response) {
        WebResponse page{url, response.head.statusCode, std::move(response.head.headers),
                         std::string(response.body.begin(), response.body.end())};
        (*shared)(std::move(page));
    };
    events.failed = [shared](base::Error error) {
        (*shared)(urlErrorFor(error));
    };
    // The client's own handle is returned, so cancel() can hand it straight back.
    return client().start(std::move(http), std::move(events));
}

void HttpWebLoader::cancel(Handle handle) {
    client().cancelSilently(handle);
}

base::Error HttpWebLoader::urlErrorFor(const base::Error& error) {
    std::string message = error.localizedDescription();
    // Codes mean something only within their domain, so an error from elsewhere becomes kUnknown
    // before the switch. The message is kept in every case; kTimedOut, for one, comes out as
    // -1001.
    if (error.domain() != net::HttpError::kDomain)
        return urlError(kUnknown, std::move(message));
    switch (error.code()) {
    case net::HttpError::kConnectionFailed:
        return urlError(kCannotConnectToHost, std::move(message));
    case net::HttpError::kTimedOut:
        return urlError(kTimedOut, std::move(message));
    case net::HttpError::kCancelled:
        return urlError(kCancelled, std::move(message));
    case net::HttpError::kTooLarge:
        return urlError(kDataLengthExceedsMaximum, std::move(message));
    case net::HttpError::kTlsFailed:
        return urlError(kSecureConnectionFailed, std::move(message));
    case net::HttpError::kBadRequest:
        return urlError(kBadUrl, std::move(message));
    case net::HttpError::kBadResponse:
        return urlError(kBadServerResponse, std::move(message));
    default:
        return urlError(kUnknown, std::move(message));
    }
}

} // namespace ui
