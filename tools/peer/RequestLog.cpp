#include "peer/RequestLog.h"

namespace peer {

namespace {

size_t textBytes(const NameValueList& items) {
    size_t total = 0;
    for (const auto& [name, value] : items)
        total += name.size() + value.size();
    return total;
}

size_t textBytes(const Headers& headers) {
    size_t total = 0;
    for (const auto& [name, value] : headers.items())
        total += name.size() + value.size();
    return total;
}

// The bytes a recorded request holds in its text; the fixed parts of the
// structures are left out.
size_t recordedRequestBytes(const Request& request) {
    size_t total = request.method.size() + request.target.size() + request.path.size() + request.query.size() +
                   textBytes(request.queryItems) + textBytes(request.headers) + textBytes(request.cookies) +
                   textBytes(request.formValues) + request.body.size();
    for (const auto& part : request.parts)
        total += part.name.size() + part.fileName.value_or("").size() + part.contentType.size() +
                 textBytes(part.headers) + part.bytes.size();
    if (request.elidedBody)
        total += request.elidedBody->sha256.size();
    return total;
}

} // namespace

void RequestLog::setLimits(RecordLimits limits) {
    std::lock_guard lock(mutex_);
    requests_.setLimits(limits);
    maxBodySize_ = limits.maxBodySize;
}

void RequestLog::record(const Request& request) {
    Request kept = request;
    {
        std::lock_guard lock(mutex_);
        if (kept.body.size() > maxBodySize_) {
            // Form values and parts are copies of the body's bytes: they go too.
            kept.elidedBody = ElidedBytes::of(kept.body);
            kept.body = {};
            kept.formValues = {};
            kept.parts = {};
        }
        const size_t bytes = recordedRequestBytes(kept);
        requests_.push(std::move(kept), bytes);
    }
    recorded_.notify_all();
}

std::vector<Request> RequestLog::all() const {
    std::lock_guard lock(mutex_);
    return requests_.copy();
}

std::vector<Request> RequestLog::to(std::string_view path) const {
    std::lock_guard lock(mutex_);
    return requests_.copyIf([&](const Request& request) { return request.path == path; });
}

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

bool RequestLog::waitFor(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return recorded_.wait_for(lock, timeout, [&] { return requests_.pushedCount() >= count; });
}

bool RequestLog::waitFor(std::string_view path, size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return recorded_.wait_for(lock, timeout, [&] { return countTo(path) >= count; });
}

size_t RequestLog::countTo(std::string_view path) const {
    return requests_.countIf([&](const Request& request) { return request.path == path; });
}

} // namespace peer
