/*
 * Builds the library's requests and hands them to whichever client PAQISettings currently holds.
 * The client is looked up at each call, so a handle should be cancelled while the client that
 * issued it is still installed.
 */
#include "paqi/common/PAQITransport.h"

#include "paqi/common/PAQISettings.h"

namespace PAQITransport {

net::HttpRequest request(std::string url, std::string method, double timeout) {
    net::HttpRequest request;
    // Has to be decided before the next line moves the address out of `url`.
    request.allowsPlainHttp = PAQISettings::allowsPlainHttp(url);
    request.url = std::move(url);
    request.method = std::move(method);
    request.timeout = timeout;
    return request;
}

net::HttpHandle send(net::HttpRequest request, std::function<void(base::Result<net::HttpResponse>)> done) {
    // Both outcomes need the one callback, so the two events share it; a copy in each would
    // duplicate whatever state it captured.
    auto shared = std::make_shared<std::function<void(base::Result<net::HttpResponse>)>>(std::move(done));
    net::HttpClient::Events events;
    events.finished = [shared](net::HttpResponse response) {
        (*shared)(std::move(response));
    };
    events.failed = [shared](base::Error error) {
        (*shared)(std::move(error));
    };
    return PAQISettings::httpClient()->start(std::move(request), std::move(events));
}

base::Result<net::HttpResponse> sendSynchronous(net::HttpRequest request) {
    return PAQISettings::httpClient()->startSynchronous(std::move(request));
}

void cancel(net::HttpHandle handle) {
    PAQISettings::httpClient()->cancel(handle);
}

std::string bodyText(const net::HttpResponse& response) {
    return std::string(response.body.begin(), response.body.end());
}

} // namespace PAQITransport
