#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace peer {

// What the server keeps of the requests and messages it records: the newest
// within a count and a byte budget (oldest dropped first), and a body larger
// than kMaxRecordedBodySize only as its length and SHA-256.
inline constexpr size_t kMaxRecordedRequests = 4096;
inline constexpr size_t kMaxRecordedRequestBytes = size_t{64} << 20;
inline constexpr size_t kMaxRecordedMessages = 4096;
// Per WebSocket connection.
inline constexpr size_t kMaxRecordedMessageBytes = size_t{16} << 20;
inline constexpr size_t kMaxRecordedBodySize = size_t{1} << 20;

// A request head must be complete this long after the connection opened, or
// after its first byte on a kept-alive connection.
inline constexpr std::chrono::milliseconds kHeaderTimeout{std::chrono::seconds(30)};
// A request body must be complete this long after its head, so a body
// trickled in a byte at a time cannot hold a connection for ever.
inline constexpr std::chrono::milliseconds kBodyTimeout{std::chrono::seconds(120)};
// A kept-alive connection with no new request (and one being closed that the
// client does not close) is closed after this long.
inline constexpr std::chrono::milliseconds kIdleTimeout{std::chrono::seconds(60)};
// A WebSocket client that stops reading is cut once this much waits to be
// sent to it.
inline constexpr size_t kMaxWebSocketQueuedBytes = size_t{16} << 20;
// How long the listener waits before accepting again when the process is
// out of file descriptors.
inline constexpr std::chrono::milliseconds kAcceptRetryDelay{100};

struct RecordLimits {
    size_t maxCount = 0;
    size_t maxBytes = 0;
    size_t maxBodySize = kMaxRecordedBodySize;
};

struct Options {
    // 0 picks a free port. The server listens on 127.0.0.1 only.
    uint16_t port = 0;
    // Sample files read at start; empty for none.
    std::string fixtureFolder;
    // Larger request bodies are refused with 413.
    size_t maxRequestSize = size_t{16} << 20;
    // Where WebSocket upgrades are accepted; empty accepts none.
    std::string webSocketPath = "/ws";
    // A larger incoming message fails the connection (close code 1009).
    size_t maxWebSocketMessageSize = size_t{4} << 20;

    RecordLimits requestRecords{kMaxRecordedRequests, kMaxRecordedRequestBytes};
    RecordLimits messageRecords{kMaxRecordedMessages, kMaxRecordedMessageBytes};
    std::chrono::milliseconds headerTimeout = kHeaderTimeout;
    std::chrono::milliseconds bodyTimeout = kBodyTimeout;
    std::chrono::milliseconds idleTimeout = kIdleTimeout;
    size_t maxWebSocketQueuedBytes = kMaxWebSocketQueuedBytes;
    std::chrono::milliseconds acceptRetryDelay = kAcceptRetryDelay;

    // Where the server reports trouble it works around; a line on stderr
    // when empty.
    std::function<void(std::string_view)> warn;
    // For tests: asked before each accept; an errno it answers (EMFILE, say)
    // is taken as that accept's failure. 0 accepts.
    std::function<int()> acceptFault;
};

} // namespace peer
