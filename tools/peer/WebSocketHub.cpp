#include "peer/WebSocketHub.h"

namespace peer {

void WebSocketHub::setReplyHeaders(Headers headers) {
    std::lock_guard lock(mutex_);
    replyHeaders_ = std::move(headers);
}

Headers WebSocketHub::replyHeaders() const {
    std::lock_guard lock(mutex_);
    return replyHeaders_;
}

void WebSocketHub::setMessageHandler(WebSocketMessageHandler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

WebSocketMessageHandler WebSocketHub::messageHandler() const {
    std::lock_guard lock(mutex_);
    return handler_;
}

void WebSocketHub::setHandshakesStalled(bool stalled) {
    std::lock_guard lock(mutex_);
    stalled_ = stalled;
}

bool WebSocketHub::handshakesStalled() const {
    std::lock_guard lock(mutex_);
    return stalled_;
}

void WebSocketHub::add(std::shared_ptr<WebSocketConnection> connection) {
    {
        std::lock_guard lock(mutex_);
        connections_.push_back(std::move(connection));
    }
    added_.notify_all();
}

std::vector<std::shared_ptr<WebSocketConnection>> WebSocketHub::all() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

std::shared_ptr<WebSocketConnection> WebSocketHub::latest() const {
    std::lock_guard lock(mutex_);
    return connections_.empty() ? nullptr : connections_.back();
}

bool WebSocketHub::waitFor(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return added_.wait_for(lock, timeout, [&] { return connections_.size() >= count; });
}

} // namespace peer
