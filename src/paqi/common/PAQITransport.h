#pragma once

#include "platform/base/Result.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include <functional>
#include <string>

// How the passport's requests go out: through the settings' client, with
// plain http only for a host a setting names with "http://".
namespace PAQITransport {

// A request of the library (nothing is cached on the way).
net::HttpRequest request(std::string url, std::string method, double timeout);
// The response or the transport's error, on the main loop.
net::HttpHandle send(net::HttpRequest request, std::function<void(base::Result<net::HttpResponse>)> done);
// Blocks the calling thread; for the library's background queues.
base::Result<net::HttpResponse> sendSynchronous(net::HttpRequest request);
void cancel(net::HttpHandle handle);
std::string bodyText(const net::HttpResponse& response);

} // namespace PAQITransport
