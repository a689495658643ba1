/*
 * Holds at most one IM socket and turns its events into delegate calls and notifications. The
 * socket is made on demand by socketConnect(), which every query and send goes through, but only
 * openConnect() opens it. The mutex guards the socket and the delegate and is let go before a
 * delegate is called. Events from a socket no longer held are dropped, and a failed or closed one
 * is released before the delegate hears of it.
 */
#include "app/imtransport/ZQCSocketService.h"

#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIPHelper.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"

#include <utility>

std::string ZQCSocket::seqId() const {
    // Answers "0" while there is no such response header, the same value the service gives without
    // a socket.
    return responseHeader("Seq-Id").value_or("0");
}

ZQCSocketService::~ZQCSocketService() {
    releaseSocket();
}

void ZQCSocketService::setDelegate(std::weak_ptr<ZQCSocketServiceDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

// Returns a strong reference, so the listener stays alive through the call even if its owner lets
// go meanwhile.
std::shared_ptr<ZQCSocketServiceDelegate> ZQCSocketService::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

std::shared_ptr<ZQCSocket> ZQCSocketService::socketConnect() {
    // Held over both the check and the creation, so two threads cannot each make a socket.
    std::lock_guard lock(mutex_);
    if (socket_)
        return socket_;
    // The helper only names addresses its policy accepts: "wss" (verified)
    // unless the settings name "ws".
    auto made = net::WebSocket::create<ZQCSocket>(ZQCIPHelper::sharedInstance()->getCurrentAvailableIMHost());
    // socket_ stays empty, so the next call tries again with whatever host the helper then names.
    if (!made.ok())
        return nullptr;
    socket_ = std::move(made).value();
    socket_->setDelegate(base::weakFrom(*this));
    return socket_;
}

int32_t ZQCSocketService::socketConnectState() {
    // Asking for the state can itself make a socket, so connecting does not prove that an attempt
    // is running: a new, unopened socket reads the same.
    auto socket = socketConnect();
    if (!socket)
        return kClosed;
    switch (socket->readyState()) {
    case net::WebSocket::ReadyState::Connecting:
        return kConnecting;
    case net::WebSocket::ReadyState::Open:
        return kOpen;
    case net::WebSocket::ReadyState::Closing:
        return kClosing;
    case net::WebSocket::ReadyState::Closed:
        return kClosed;
    }
    // Reached only for a value outside the enumeration.
    return kClosed;
}

void ZQCSocketService::sendContent(const base::Data& packet) {
    auto socket = socketConnect();
    if (socket && socket->readyState() != net::WebSocket::ReadyState::Connecting) {
        // Closing or closed: the socket drops it.
        (void)socket->send(packet);
        return;
    }
    // The packet is not queued: during connecting, or when no socket could be made, the delegate
    // gets a failure instead, in the latter case with a null socket.
    if (auto listener = delegate())
        listener->ZQCSocketDidFailWithError(socket, base::Error(kErrorDomain, kSendWhileConnecting));
}

void ZQCSocketService::closeConnect() {
    // Always queued, even from the main thread, so the state read right after this call may still
    // be the old one. The weak pointer lets the service go before the block runs.
    base::DispatchQueue::main()->async([weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto socket = self->socketConnect())
            socket->close();
    });
}

std::string ZQCSocketService::seqId() {
    auto socket = socketConnect();
    return socket ? socket->seqId() : "0";
}

void ZQCSocketService::openConnect() {
    base::DispatchQueue::main()->async([weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        if (!self)
            return;
        // Each attempt gets a new socket, since a WebSocket that has closed cannot be opened
        // again. The replacement also picks up the helper's current host.
        self->releaseSocket();
        auto socket = self->socketConnect();
        if (socket && socket->readyState() == net::WebSocket::ReadyState::Connecting)
            socket->open();
    });
}

void ZQCSocketService::releaseSocket() {
    std::shared_ptr<ZQCSocket> socket;
    {
        std::lock_guard lock(mutex_);
        // Moved out under the lock but closed outside it, because closing may lead to callbacks
        // that take the same lock in isCurrent().
        socket = std::move(socket_);
    }
    if (!socket)
        return;
    // Detached before the close, so a deliberate release does not come back as a lost connection
    // and set off a reconnection.
    socket->setDelegate({});
    // A detached socket must not keep its connection: the server would keep
    // a session that still receives pushes.
    socket->close();
}

void ZQCSocketService::resetForTesting() {
    releaseSocket();
    setDelegate({});
}

bool ZQCSocketService::isCurrent(const std::shared_ptr<net::WebSocket>& socket) const {
    std::lock_guard lock(mutex_);
    // The first test keeps a null argument from matching when no socket is held.
    return socket_ && socket_ == socket;
}

void ZQCSocketService::webSocketDidOpen(const std::shared_ptr<net::WebSocket>& socket) {
    if (!isCurrent(socket))
        return;
    // The cast is sound because isCurrent() has matched it to socket_, which socketConnect() only
    // ever fills with a ZQCSocket.
    auto own = std::static_pointer_cast<ZQCSocket>(socket);
    // The delegate goes first, so the keeper has ended its attempt and started its timers before
    // the notification's listeners act.
    if (auto listener = delegate())
        listener->ZQCSocketDidOpen(own);
    std::shared_ptr<ZQCIMSocketLink> link = base::sharedFrom(*this);
    base::NotificationCenter::defaultCenter().post(ZQCIMManager::kConnectionSuccessNotification, link);
}

void ZQCSocketService::webSocketDidReceiveData(const std::shared_ptr<net::WebSocket>& socket, const base::Data& data) {
    if (!isCurrent(socket))
        return;
    if (auto listener = delegate())
        listener->ZQCSocketDidReceiveMessage(std::static_pointer_cast<ZQCSocket>(socket), data);
    base::NotificationCenter::defaultCenter().post(ZQCIMManager::kReceiveMessageNotification,
                                                   std::make_shared<base::Data>(data));
}

// Returns the listener to tell, or null when the event is stale or nobody listens. Releasing first
// matters because the keeper reads the socket state while handling the event and must not see the
// dead socket.
std::shared_ptr<ZQCSocketServiceDelegate>
ZQCSocketService::releaseForDelegate(const std::shared_ptr<net::WebSocket>& socket) {
    if (!isCurrent(socket))
        return nullptr;
    // Without a delegate the socket is kept, as nobody would reopen it.
    auto listener = delegate();
    if (listener)
        releaseSocket();
    return listener;
}

void ZQCSocketService::webSocketDidFail(const std::shared_ptr<net::WebSocket>& socket, const base::Error& error) {
    // The caller's reference keeps the released socket alive for this call.
    if (auto listener = releaseForDelegate(socket))
        listener->ZQCSocketDidFailWithError(std::static_pointer_cast<ZQCSocket>(socket), error);
}

void ZQCSocketService::webSocketDidClose(const std::shared_ptr<net::WebSocket>& socket, int64_t code,
                                         const std::string& reason, bool wasClean) {
    if (auto listener = releaseForDelegate(socket))
        listener->ZQCSocketDidClose(std::static_pointer_cast<ZQCSocket>(socket), code, reason, wasClean);
}
