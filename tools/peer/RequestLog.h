#pragma once

#include "peer/Options.h"
#include "peer/RecordRing.h"
#include "peer/Request.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <vector>

namespace peer {

// The newest requests the server received, for tests to inspect, within
// the limits set (see Options). Thread-safe.
class RequestLog {
public:
    void setLimits(RecordLimits limits);
    // Keeps a copy of `request`, its body elided when above the limit.
    void record(const Request& request);
    std::vector<Request> all() const;
    std::vector<Request> to(std::string_view path) const;
    void clear();

    // Block until `count` requests (to `path`, when given) are recorded, or
    // `timeout` (real time) has passed; true when they are. Without a path
    // the requests already dropped count; with one, only those still kept.
    bool waitFor(size_t count, std::chrono::milliseconds timeout) const;
    bool waitFor(std::string_view path, size_t count, std::chrono::milliseconds timeout) const;

private:
    size_t countTo(std::string_view path) const;

    mutable std::mutex mutex_;
    mutable std::condition_variable recorded_;
    RecordRing<Request> requests_{{kMaxRecordedRequests, kMaxRecordedRequestBytes}};
    size_t maxBodySize_ = kMaxRecordedBodySize;
};

} // namespace peer
