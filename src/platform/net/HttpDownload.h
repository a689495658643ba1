#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

#include "platform/base/Error.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace net {

// A file fetched into a temporary path and moved to its destination once
// whole. A temporary file left by an earlier try is continued with a range
// request; a server that answers with the whole file makes it start over.
//
// Used from the main thread; every callback runs on the main run loop.
class HttpDownload final : public base::SharedRoot {
public:
    struct Callbacks {
        std::function<void()> started;
        // Share of the whole file now in the temporary file, 0 to 1; only
        // when the server tells the file's size.
        std::function<void(double fraction)> progressed;
        // The file is at the destination.
        std::function<void()> finished;
        // An error of HttpError::kDomain; a reply other than 2xx is
        // kBadResponse with the status under kStatusCodeKey.
        std::function<void(base::Error error)> failed;
    };
    static constexpr const char* kStatusCodeKey = "statusCode";

    // `request` names the file (URL, headers, cookies, time-out); its
    // maxResponseSize bounds the whole file. Its download path and resume
    // offset are set here.
    static std::shared_ptr<HttpDownload> create(HttpRequest request, std::filesystem::path temporaryPath,
                                                std::filesystem::path destinationPath, Callbacks callbacks,
                                                HttpClient& client = HttpClient::shared());
    ~HttpDownload();
    HttpDownload(const HttpDownload&) = delete;
    HttpDownload& operator=(const HttpDownload&) = delete;

    void start();
    // Stops the transfer and lets go of every callback: none is called
    // again. The temporary file stays for a later start to continue.
    void cancel();

private:
    HttpDownload(HttpRequest request, std::filesystem::path temporaryPath, std::filesystem::path destinationPath,
                 Callbacks callbacks, HttpClient& client);

    void onFinished(const HttpResponse& response);
    void fail(base::Error error);

    HttpRequest request_;
    const std::filesystem::path temporaryPath_;
    const std::filesystem::path destinationPath_;
    Callbacks callbacks_;
    HttpClient& client_;
    HttpHandle handle_ = 0;
};

} // namespace net
