#pragma once

#include "peer/Options.h"
#include "peer/RecordRing.h"
#include "peer/Request.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace peer {

struct WebSocketMessage {
    WebSocketMessage(bool binary = true, std::string data = {}) : binary(binary), data(std::move(data)) {}

    bool binary = true;
    // The whole message (binary-safe).
    std::string data;
    // Set in the server's record of a message above the record limit; its
    // data is then empty there.
    std::optional<ElidedBytes> elided;

    bool operator==(const WebSocketMessage&) const = default;
};

struct WebSocketCloseFrame {
    uint16_t code = 0;
    std::string reason;
};

// What the server side of one connection does; implemented on the io thread.
class WebSocketChannel {
public:
    virtual ~WebSocketChannel() = default;
    virtual void send(WebSocketMessage message) = 0;
    virtual void close(uint16_t code, std::string reason) = 0;
    virtual void drop() = 0;
};

// One accepted WebSocket connection as a test sees it: what arrived, and
// the means to answer, close or cut it. Thread-safe; sending, closing and
// dropping are handed to the server's thread and do nothing once the
// connection is gone.
class WebSocketConnection {
public:
    // Keeps the newest messages within `limits`.
    WebSocketConnection(int64_t id, Request handshake, std::weak_ptr<WebSocketChannel> channel, RecordLimits limits);

    // The id of the TCP connection (the handshake request carries it too).
    int64_t id() const { return id_; }
    // The upgrade request as it arrived.
    const Request& handshake() const { return handshake_; }

    void sendBinary(std::string bytes);
    void sendText(std::string text);
    // A clean close: the close frame, then the closing handshake.
    void close(uint16_t code = 1000, std::string reason = {});
    // Cuts the TCP connection without a close frame.
    void drop();

    std::vector<WebSocketMessage> messages() const;
    bool isOpen() const;
    // The close frame the client sent (its own or the echo of ours);
    // nothing when the connection ended without one.
    std::optional<WebSocketCloseFrame> receivedClose() const;

    // Block until `count` messages (dropped ones too) have arrived, or the connection has
    // ended, or `timeout` (real time) has passed; true when they have.
    bool waitForMessages(size_t count, std::chrono::milliseconds timeout) const;
    bool waitUntilClosed(std::chrono::milliseconds timeout) const;

    // The server's side, on its thread.
    void recordMessage(WebSocketMessage message);
    void recordClosed(std::optional<WebSocketCloseFrame> frame);

private:
    const int64_t id_;
    const Request handshake_;
    const std::weak_ptr<WebSocketChannel> channel_;
    const size_t maxBodySize_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    RecordRing<WebSocketMessage> messages_;
    bool open_ = true;
    std::optional<WebSocketCloseFrame> receivedClose_;
};

} // namespace peer
