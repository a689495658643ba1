#pragma once

#include "app/imtransport/ZQCIMSocketLink.h"

#include "mxp/core/MXPSingleton.h"

#include "platform/base/SharedRoot.h"
#include "platform/net/WebSocket.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// The IM socket; its class is how the request queue knows the long
// connection's socket.
class ZQCSocket : public net::WebSocket {
public:
    using net::WebSocket::WebSocket;

    // The handshake reply's "Seq-Id", "0" without one.
    std::string seqId() const;
};

// The socket service's one listener, the connection keeper. Main thread.
class ZQCSocketServiceDelegate {
public:
    virtual ~ZQCSocketServiceDelegate() = default;
    virtual void ZQCSocketDidReceiveMessage(const std::shared_ptr<ZQCSocket>&, const base::Data&) {}
    virtual void ZQCSocketDidOpen(const std::shared_ptr<ZQCSocket>&) {}
    virtual void ZQCSocketDidFailWithError(const std::shared_ptr<ZQCSocket>&, const base::Error&) {}
    virtual void ZQCSocketDidClose(const std::shared_ptr<ZQCSocket>&, int64_t /*code*/, const std::string& /*reason*/,
                                   bool /*wasClean*/) {}
};

// Owns the one WebSocket of the long connection, to the address ZQCIPHelper
// names at the moment the socket is made. Every open starts a new socket;
// a socket dropped by the service is closed, so no ghost connection stays.
// On every open the service posts itself (as ZQCIMSocketLink) with
// "kZQCIMConnectionSuccessNotification"; every received binary message is
// posted as a base::Data with "kZQCIMReceiveMessageNotification".
// Open, close and events on the main thread; the state and sendContent also
// from the IM queue.
class ZQCSocketService : public MXPSingleton<ZQCSocketService>,
                         public ZQCIMSocketLink,
                         public net::WebSocketDelegate,
                         public base::SharedRoot {
public:
    static constexpr const char* kErrorDomain = "com.zequa.client";
    static constexpr int64_t kSendWhileConnecting = 27000;

    ~ZQCSocketService() override;

    // Held weakly; set once by the keeper.
    void setDelegate(std::weak_ptr<ZQCSocketServiceDelegate> delegate);

    // The current socket, made for the current address when there is none;
    // null only when that address is not a usable ws/wss URL.
    std::shared_ptr<ZQCSocket> socketConnect();

    int32_t socketConnectState() override;
    void sendContent(const base::Data& packet) override;
    void closeConnect() override;
    std::string seqId() override;

    // Asynchronously on the main queue: a new socket to the current address,
    // opened.
    void openConnect();
    // Detaches the current socket and closes it.
    void releaseSocket();

    // Drops the socket and the delegate.
    void resetForTesting();

    // net::WebSocketDelegate
    void webSocketDidOpen(const std::shared_ptr<net::WebSocket>& socket) override;
    void webSocketDidReceiveData(const std::shared_ptr<net::WebSocket>& socket, const base::Data& data) override;
    void webSocketDidFail(const std::shared_ptr<net::WebSocket>& socket, const base::Error& error) override;
    void webSocketDidClose(const std::shared_ptr<net::WebSocket>& socket, int64_t code, const std::string& reason,
                           bool wasClean) override;

private:
    friend class MXPSingleton<ZQCSocketService>;
    ZQCSocketService() = default;

    std::shared_ptr<ZQCSocketServiceDelegate> delegate() const;
    // Whether `socket` is still the service's own.
    bool isCurrent(const std::shared_ptr<net::WebSocket>& socket) const;
    // The delegate that hears the end of `socket`, the service's own, which
    // is released first; null when nobody listens.
    std::shared_ptr<ZQCSocketServiceDelegate> releaseForDelegate(const std::shared_ptr<net::WebSocket>& socket);

    mutable std::mutex mutex_;
    std::shared_ptr<ZQCSocket> socket_;
    std::weak_ptr<ZQCSocketServiceDelegate> delegate_;
};
