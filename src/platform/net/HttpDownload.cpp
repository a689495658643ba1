#include "platform/net/HttpDownload.h"

#include "platform/net/HttpError.h"

#include "platform/base/FileManager.h"

#include <string>

namespace net {

namespace {

constexpr int kRangeNotSatisfiable = 416;

} // namespace

std::shared_ptr<HttpDownload> HttpDownload::create(HttpRequest request, std::filesystem::path temporaryPath,
                                                   std::filesystem::path destinationPath, Callbacks callbacks,
                                                   HttpClient& client) {
    return std::shared_ptr<HttpDownload>(new HttpDownload(std::move(request), std::move(temporaryPath),
                                                          std::move(destinationPath), std::move(callbacks), client));
}

HttpDownload::HttpDownload(HttpRequest request, std::filesystem::path temporaryPath,
                           std::filesystem::path destinationPath, Callbacks callbacks, HttpClient& client)
    : request_(std::move(request)), temporaryPath_(std::move(temporaryPath)),
      destinationPath_(std::move(destinationPath)), callbacks_(std::move(callbacks)), client_(client) {
}

HttpDownload::~HttpDownload() {
    if (handle_)
        client_.cancelSilently(handle_);
}

void HttpDownload::start() {
    if (handle_)
        return;
    auto request = request_;
    request.downloadPath = temporaryPath_;
    request.resumeOffset = base::FileManager::fileSize(temporaryPath_).valueOr(0);
    if (auto folder = temporaryPath_.parent_path(); !folder.empty())
        (void)base::FileManager::createDirectory(folder);

    std::weak_ptr<HttpDownload> weak = base::weakFrom(*this);
    HttpClient::Events events;
    events.started = [weak](uint64_t) {
        auto self = weak.lock();
        if (self && self->callbacks_.started)
            self->callbacks_.started();
    };
    events.progressed = [weak](uint64_t received, std::optional<uint64_t> total) {
        auto self = weak.lock();
        if (self && total && *total > 0 && self->callbacks_.progressed)
            self->callbacks_.progressed(std::min(1.0, static_cast<double>(received) / static_cast<double>(*total)));
    };
    events.finished = [weak](HttpResponse response) {
        if (auto self = weak.lock())
            self->onFinished(response);
    };
    events.failed = [weak](base::Error error) {
        if (auto self = weak.lock())
            self->fail(std::move(error));
    };
    handle_ = client_.start(std::move(request), std::move(events));
}

void HttpDownload::cancel() {
    if (handle_)
        client_.cancelSilently(std::exchange(handle_, 0));
    callbacks_ = {};
}

void HttpDownload::onFinished(const HttpResponse& response) {
    handle_ = 0;
    const int status = response.head.statusCode;
    if (status / 100 != 2) {
        // The server no longer has the part asked for: the next start begins afresh.
        if (status == kRangeNotSatisfiable)
            (void)base::FileManager::remove(temporaryPath_);
        auto error = HttpError::make(HttpError::kBadResponse, "the server answered " + std::to_string(status));
        error.userInfo()->set(kStatusCodeKey, status);
        fail(std::move(error));
        return;
    }
    if (auto folder = destinationPath_.parent_path(); !folder.empty())
        (void)base::FileManager::createDirectory(folder);
    if (auto moved = base::FileManager::move(temporaryPath_, destinationPath_); !moved.ok()) {
        fail(HttpError::make(HttpError::kFileError, moved.error().localizedDescription()));
        return;
    }
    auto callbacks = std::move(callbacks_);
    callbacks_ = {};
    if (callbacks.progressed)
        callbacks.progressed(1.0);
    if (callbacks.finished)
        callbacks.finished();
}

void HttpDownload::fail(base::Error error) {
    handle_ = 0;
    auto callbacks = std::move(callbacks_);
    callbacks_ = {};
    if (callbacks.failed)
        callbacks.failed(std::move(error));
}

} // namespace net
