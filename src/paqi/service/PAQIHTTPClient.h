#pragma once

#include "platform/base/Error.h"
#include "platform/base/Value.h"
#include "platform/net/HttpRequest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The thin sender under the passport's HTTP service: a method, a path and
// parameters become a request (a query for GET, HEAD and DELETE, a form body
// otherwise); the body or the transport's error arrives on the main loop.
class PAQIHTTPClient {
public:
    using Success = std::function<void(base::Data body)>;
    using Failure = std::function<void(base::Error error)>;

    PAQIHTTPClient() = default;
    explicit PAQIHTTPClient(std::string baseURL) : baseURL_(std::move(baseURL)) {}

    const std::string& baseURL() const { return baseURL_; }

    void postPath(const std::string& path, const std::shared_ptr<base::Dictionary>& parameters, Success success,
                  Failure failure);
    void getPath(const std::string& path, const std::shared_ptr<base::Dictionary>& parameters, Success success,
                 Failure failure);
    // Nothing without a method.
    std::optional<net::HttpRequest> requestWithMethod(const std::string& method, const std::string& path,
                                                      const std::shared_ptr<base::Dictionary>& parameters) const;
    // Every reply that arrived with a body succeeds, whatever its status.
    void executeRequest(net::HttpRequest request, Success success, Failure failure);
    static std::string stringEncodedWith(const base::Dictionary& parameters);
    static base::Data dataEncodedWith(const base::Dictionary& parameters);

    static constexpr double kTimeout = 15;

private:
    std::string baseURL_;
};
