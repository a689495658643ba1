#pragma once

#include "platform/base/Result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

// What a web view asks for.
struct WebRequest {
    std::string url;
    // Sent in order, after the loader's own (cookies among them).
    WebHeaders headers;
    bool operator==(const WebRequest&) const = default;
};

// One reply, as the server sent it: redirects are not followed by the loader
// but by the web view, which asks its delegate about each new URL.
struct WebResponse {
    std::string url;
    int statusCode = 200;
    WebHeaders headers;
    std::string body;

    // The first value of header `name`, compared without case.
    std::optional<std::string> header(std::string_view name) const;
    bool isRedirect() const;
};

// Fetches pages for web views. Errors use the URL loading domain of the
// platform ("NSURLErrorDomain", negative codes).
class WebLoader {
public:
    using Handle = uint64_t;
    using Completion = std::function<void(base::Result<WebResponse>)>;

    static constexpr const char* kUrlErrorDomain = "NSURLErrorDomain";
    enum UrlErrorCode : int64_t {
        kUnknown = -1,
        kCancelled = -999,
        kBadUrl = -1000,
        kTimedOut = -1001,
        kUnsupportedUrl = -1002,
        kCannotConnectToHost = -1004,
        kHttpTooManyRedirects = -1007,
        kBadServerResponse = -1011,
        kDataLengthExceedsMaximum = -1103,
        kSecureConnectionFailed = -1200,
    };
    static base::Error urlError(UrlErrorCode code, std::string message);

    virtual ~WebLoader() = default;

    // Starts fetching `request`. The completion runs once, on the main run
    // loop, unless the load is cancelled first.
    virtual Handle load(const WebRequest& request, Completion completion) = 0;
    // Nothing more of the load arrives.
    virtual void cancel(Handle handle) = 0;

    // What web views use unless given another: the host installs the
    // network one; until then every load fails as unsupported.
    static std::shared_ptr<WebLoader> shared();
    static void setShared(std::shared_ptr<WebLoader> loader);
};

} // namespace ui
