#pragma once

#include "platform/base/Result.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace net {

class WebSocket;
class WebSocketConnection;

// Receives a socket's events, on the main run loop. Every operation is
// optional. The socket holds its delegate weakly.
class WebSocketDelegate {
public:
    virtual ~WebSocketDelegate() = default;

    // The handshake reply has been accepted; responseHeaders() is readable.
    virtual void webSocketDidOpen(const std::shared_ptr<WebSocket>&) {}
    // One whole message: binary as data, text as UTF-8.
    virtual void webSocketDidReceiveData(const std::shared_ptr<WebSocket>&, const base::Data&) {}
    virtual void webSocketDidReceiveText(const std::shared_ptr<WebSocket>&, const std::string&) {}
    // The socket is closed; no event follows.
    virtual void webSocketDidFail(const std::shared_ptr<WebSocket>&, const base::Error&) {}
    // The socket is closed; no event follows. A connection that ended without
    // a closing handshake (the server dropped it) is a close that is not
    // clean, with code kAbnormalClosure.
    virtual void webSocketDidClose(const std::shared_ptr<WebSocket>&, int64_t /*code*/, const std::string& /*reason*/,
                                   bool /*wasClean*/) {}
};

// A WebSocket client connection ("ws" or "wss" URL, no sub-protocols).
//
// Each opened socket runs its own io thread; every event is delivered on the
// main run loop, so the ready state, the reply headers and the events agree
// when read there. send() may be called from any thread: it hands the message
// to the io thread, which writes messages in the order they were handed over.
// Destroying the socket drops the connection (without a closing handshake)
// and joins its thread; no event is delivered afterwards.
//
// Connecting has no time limit of its own (callers run their watchdog and
// close or drop the socket); only the opening and closing handshakes, once
// the TCP connection stands, give up after 30 seconds.
//
// TLS ("wss") verifies the server's certificate against the system's trust
// store and its host name.
class WebSocket : public base::SharedRoot {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* kErrorDomain = "net.websocket";
    enum ErrorCode : int64_t {
        kInvalidRequest = 1,  // not a ws/wss URL, or a header that cannot be sent
        kConnectFailed = 2,   // the host could not be resolved or reached
        kTlsFailed = 3,       // TLS handshake or certificate check failed
        kHandshakeFailed = 4, // the server refused the upgrade (user info "statusCode" when it answered)
        kNotOpen = 5,         // send() while connecting
        kMessageTooBig = 6,   // an incoming message exceeded maximumMessageSize()
        kReadFailed = 7,      // a protocol violation or another read failure
        kWriteFailed = 2145,  // writing to the connection failed
    };
    static constexpr const char* kStatusCodeKey = "statusCode";
    static base::Error makeError(ErrorCode code, std::string description);

    enum class ReadyState : int { Connecting = 0, Open = 1, Closing = 2, Closed = 3 };

    // Close codes of RFC 6455.
    static constexpr int64_t kNormalClosure = 1000;
    static constexpr int64_t kAbnormalClosure = 1006;

    static constexpr size_t kDefaultMaximumMessageSize = 16 * 1024 * 1024;

    // What create() checked: where to connect and what to send.
    struct Request {
        static base::Result<std::shared_ptr<const Request>> make(std::string_view url, Headers headers);

        std::string url;
        bool secure = false;
        std::string host;
        std::string port;
        // The Host header: the host, with the port when it is not the scheme's.
        std::string hostHeader;
        // Path and query.
        std::string target;
        Headers headers;
    };

    // A socket for `url`, sending `headers` with its handshake request. Fails
    // with kInvalidRequest for another scheme, a URL without host or with a
    // fragment, or a header name or value that could break the request.
    // T is this class or a subclass that inherits its constructor.
    template <class T = WebSocket>
    static base::Result<std::shared_ptr<T>> create(std::string_view url, Headers headers = {}) {
        BASE_TRY_ASSIGN(auto request, Request::make(url, std::move(headers)));
        return std::make_shared<T>(Token(), std::move(request));
    }

    // Only create() can make the token: a socket is always owned by a shared_ptr.
    class Token {
        friend class WebSocket;
        Token() = default;
    };
    WebSocket(Token, std::shared_ptr<const Request> request);
    virtual ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    const std::string& url() const;

    // Main thread. Held weakly.
    std::shared_ptr<WebSocketDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebSocketDelegate> delegate) { delegate_ = std::move(delegate); }

    // Set before open(); a larger incoming message fails the socket with
    // kMessageTooBig. There is always a bound: 0 keeps the one in place.
    size_t maximumMessageSize() const { return maximumMessageSize_; }
    void setMaximumMessageSize(size_t size) { maximumMessageSize_ = size ? size : maximumMessageSize_; }

    // Any thread. A fresh socket is Connecting.
    ReadyState readyState() const { return state_.load(); }

    // Main thread. Starts connecting; only the first call on a fresh socket
    // does anything.
    void open();
    // Main thread. Starts the closing handshake with `code` (a normal closure
    // when the code may not be sent) and `reason` (cut to 123 bytes), after the
    // messages already handed over. On a socket still connecting it abandons
    // the attempt, which ends in a close that is not clean; on a socket never
    // opened it just marks it closed, without events.
    void close(int64_t code = kNormalClosure, std::string reason = {});

    // One message each. While connecting: refused with kNotOpen. While closing
    // or closed: dropped, and the result is ok.
    base::Status send(std::string text);
    base::Status send(base::Data data);

    // The handshake reply's headers (empty until the socket opens). Names are
    // compared without regard to case.
    Headers responseHeaders() const;
    std::optional<std::string> responseHeader(std::string_view name) const;

private:
    class Listener;

    base::Status enqueue(std::variant<std::string, base::Data> message);
    void didOpen(Headers headers);
    void didReceive(std::variant<std::string, base::Data> message);
    void didFail(base::Error error);
    void didClose(int64_t code, std::string reason, bool wasClean);
    // Moves to Closed when an event may still be delivered; false when the
    // socket was closed already.
    bool finish();

    std::shared_ptr<const Request> request_;
    std::weak_ptr<WebSocketDelegate> delegate_;
    size_t maximumMessageSize_ = kDefaultMaximumMessageSize;
    std::atomic<ReadyState> state_{ReadyState::Connecting};
    mutable std::mutex mutex_;
    Headers responseHeaders_;
    // Present from open() on; guarded by mutex_ so that send() from another
    // thread sees it.
    std::unique_ptr<WebSocketConnection> connection_;
};

} // namespace net
