#pragma once

#include "peer/Headers.h"
#include "peer/WebSocketConnection.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace peer {

using WebSocketMessageHandler = std::function<void(WebSocketConnection&, const WebSocketMessage&)>;

// The accepted WebSocket connections, the handshake reply headers and the
// message hook. Thread-safe.
class WebSocketHub {
public:
    void setReplyHeaders(Headers headers);
    Headers replyHeaders() const;
    void setMessageHandler(WebSocketMessageHandler handler);
    WebSocketMessageHandler messageHandler() const;

    // While set, upgrade requests are read and never answered: a handshake
    // that does not complete.
    void setHandshakesStalled(bool stalled);
    bool handshakesStalled() const;

    void add(std::shared_ptr<WebSocketConnection> connection);
    std::vector<std::shared_ptr<WebSocketConnection>> all() const;
    // Nothing before the first connection.
    std::shared_ptr<WebSocketConnection> latest() const;
    // Blocks until `count` connections were accepted,
    // or `timeout` (real time) has passed; true when they were.
    bool waitFor(size_t count, std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable added_;
    Headers replyHeaders_;
    WebSocketMessageHandler handler_;
    std::vector<std::shared_ptr<WebSocketConnection>> connections_;
    bool stalled_ = false;
};

} // namespace peer
