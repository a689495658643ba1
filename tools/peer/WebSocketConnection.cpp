#include "peer/WebSocketConnection.h"

namespace peer {

WebSocketConnection::WebSocketConnection(int64_t id, Request handshake, std::weak_ptr<WebSocketChannel> channel,
                                         RecordLimits limits)
    : id_(id), handshake_(std::move(handshake)), channel_(std::move(channel)), maxBodySize_(limits.maxBodySize),
      messages_(limits) {
}

void WebSocketConnection::sendBinary(std::string bytes) {
    if (auto channel = channel_.lock())
        channel->send({true, std::move(bytes)});
}

void WebSocketConnection::sendText(std::string text) {
    if (auto channel = channel_.lock())
        channel->send({false, std::move(text)});
}

void WebSocketConnection::close(uint16_t code, std::string reason) {
    if (auto channel = channel_.lock())
        channel->close(code, std::move(reason));
}

void WebSocketConnection::drop() {
    if (auto channel = channel_.lock())
        channel->drop();
}

std::vector<WebSocketMessage> WebSocketConnection::messages() const {
    std::lock_guard lock(mutex_);
    return messages_.copy();
}

bool WebSocketConnection::isOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

std::optional<WebSocketCloseFrame> WebSocketConnection::receivedClose() const {
    std::lock_guard lock(mutex_);
    return receivedClose_;
}

bool WebSocketConnection::waitForMessages(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return messages_.pushedCount() >= count || !open_; });
    return messages_.pushedCount() >= count;
}

bool WebSocketConnection::waitUntilClosed(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return !open_; });
}

void WebSocketConnection::recordMessage(WebSocketMessage message) {
    if (message.data.size() > maxBodySize_) {
        message.elided = ElidedBytes::of(message.data);
        // Swapped out, not cleared: a cleared container keeps its memory.
        decltype(message.data)().swap(message.data);
    }
    const size_t bytes = message.data.capacity() + (message.elided ? message.elided->sha256.capacity() : 0);
    {
        std::lock_guard lock(mutex_);
        messages_.push(std::move(message), bytes);
    }
    changed_.notify_all();
}

void WebSocketConnection::recordClosed(std::optional<WebSocketCloseFrame> frame) {
    {
        std::lock_guard lock(mutex_);
        if (!open_)
            return;
        open_ = false;
        receivedClose_ = std::move(frame);
    }
    changed_.notify_all();
}

} // namespace peer
