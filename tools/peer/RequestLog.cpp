#include "peer/RequestLog.h"

namespace peer {

namespace {

// What a text holds on to: its allocation, not only its length.
size_t held(const std::string& text) {
    return text.capacity();
}

size_t textBytes(const NameValueList& items) {
    size_t total = 0;
    for (const auto& [name, value] : items)
        total += held(name) + held(value);
    return total;
}

size_t textBytes(const Headers& headers) {
    size_t total = 0;
    for (const auto& [name, value] : headers.items())
        total += held(name) + held(value);
    return total;
}

// The bytes a recorded request holds in its texts; the fixed parts of the
// structures are left out.
size_t recordedRequestBytes(const Request& request) {
    size_t total = held(request.method) + held(request.target) + held(request.path) + held(request.query) +
                   textBytes(request.queryItems) + textBytes(request.headers) + textBytes(request.cookies) +
                   textBytes(request.formValues) + held(request.body);
    for (const auto& part : request.parts)
        total += held(part.name) + part.fileName.value_or("").capacity() + held(part.contentType) +
                 textBytes(part.headers) + held(part.bytes);
    if (request.elidedBody)
        total += held(request.elidedBody->sha256);
    return total;
}

// The record of `request`: all of it, or with a body above `maxBodySize`
// everything but the body and what was read from it (form values, parts),
// which are never copied, so the record holds none of their memory.
Request recordOf(const Request& request, size_t maxBodySize) {
    if (request.body.size() <= maxBodySize)
        return request;
    Request kept;
    kept.connectionId = request.connectionId;
    kept.method = request.method;
    kept.target = request.target;
    kept.path = request.path;
    kept.query = request.query;
    kept.queryItems = request.queryItems;
    kept.headers = request.headers;
    kept.cookies = request.cookies;
    kept.elidedBody = ElidedBytes::of(request.body);
    return kept;
}

} // namespace

void RequestLog::setLimits(RecordLimits limits) {
    std::lock_guard lock(mutex_);
    requests_.setLimits(limits);
    maxBodySize_ = limits.maxBodySize;
}

void RequestLog::record(const Request& request) {
    size_t maxBodySize = 0;
    {
        std::lock_guard lock(mutex_);
        maxBodySize = maxBodySize_;
    }
    // The digest of a large body is worked out outside the lock.
    Request kept = recordOf(request, maxBodySize);
    const size_t bytes = recordedRequestBytes(kept);
    {
        std::lock_guard lock(mutex_);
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
