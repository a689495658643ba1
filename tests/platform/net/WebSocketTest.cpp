#include "platform/net/WebSocket.h"

#include "peer/Server.h"

#include "platform/base/RunLoop.h"
#include "support/MainLoopWait.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using net::WebSocket;
using ReadyState = WebSocket::ReadyState;
using namespace std::chrono_literals;
using zqtest::runUntil;

// Bounds every wait on the network; a passing test never comes near it.
constexpr auto kPatience = 10s;

struct Event {
    enum Kind { Open, Data, Text, Fail, Close };
    Kind kind = Open;
    ReadyState stateAtEvent = ReadyState::Connecting;
    std::optional<std::string> seqIdAtOpen;
    std::string payload;
    int64_t errorCode = 0;
    std::string errorDomain;
    int64_t statusCode = 0;
    int64_t closeCode = 0;
    std::string reason;
    bool wasClean = false;
};

class Recorder final : public net::WebSocketDelegate {
public:
    void webSocketDidOpen(const std::shared_ptr<WebSocket>& socket) override {
        record(Event::Open, *socket).seqIdAtOpen = socket->responseHeader("seq-id");
    }
    void webSocketDidReceiveData(const std::shared_ptr<WebSocket>& socket, const base::Data& data) override {
        record(Event::Data, *socket).payload.assign(data.begin(), data.end());
    }
    void webSocketDidReceiveText(const std::shared_ptr<WebSocket>& socket, const std::string& text) override {
        record(Event::Text, *socket).payload = text;
    }
    void webSocketDidFail(const std::shared_ptr<WebSocket>& socket, const base::Error& error) override {
        auto& event = record(Event::Fail, *socket);
        event.errorCode = error.code();
        event.errorDomain = error.domain();
        event.statusCode = error.userInfoValue(WebSocket::kStatusCodeKey).int64Value();
    }
    void webSocketDidClose(const std::shared_ptr<WebSocket>& socket, int64_t code, const std::string& reason,
                           bool wasClean) override {
        auto& event = record(Event::Close, *socket);
        event.closeCode = code;
        event.reason = reason;
        event.wasClean = wasClean;
    }

    size_t count(Event::Kind kind) const {
        return std::count_if(events.begin(), events.end(), [kind](const Event& e) { return e.kind == kind; });
    }
    bool ended() const { return count(Event::Fail) + count(Event::Close) > 0; }

    std::vector<Event> events;

private:
    Event& record(Event::Kind kind, const WebSocket& socket) {
        auto& event = events.emplace_back();
        event.kind = kind;
        event.stateAtEvent = socket.readyState();
        return event;
    }
};

// A loopback port that accepts TCP connections and never answers: a
// handshake to it stays under way for as long as the test wants.
class SilentListener {
public:
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(fd_, 4), 0);
        EXPECT_EQ(::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(fd_); }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/ws"; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// A TLS server on loopback whose certificate names 127.0.0.1 but is signed by
// nobody the system trusts. It serves one handshake and records whether it
// completed.
class UntrustedTlsServer {
public:
    UntrustedTlsServer() {
        makeContext();
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(listener_, 1), 0);
        EXPECT_EQ(::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serveOne(); });
    }

    ~UntrustedTlsServer() {
        // Wakes accept() when no client came.
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }

    std::string url() const { return "wss://127.0.0.1:" + std::to_string(port_) + "/ws"; }
    bool handshakeCompleted() const { return handshakeCompleted_; }

private:
    void makeContext() {
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
        std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
        X509_set_version(certificate.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
        X509_NAME* name = X509_get_subject_name(certificate.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(certificate.get(), name);
        X509_set_pubkey(certificate.get(), key.get());
        ASSERT_GT(X509_sign(certificate.get(), key.get(), EVP_sha256()), 0);

        context_.reset(SSL_CTX_new(TLS_server_method()));
        ASSERT_EQ(SSL_CTX_use_certificate(context_.get(), certificate.get()), 1);
        ASSERT_EQ(SSL_CTX_use_PrivateKey(context_.get(), key.get()), 1);
    }

    void serveOne() {
        int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            return;
        std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(context_.get()), SSL_free);
        SSL_set_fd(ssl.get(), client);
        handshakeCompleted_ = SSL_accept(ssl.get()) == 1;
        ::close(client);
    }

    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_{nullptr, SSL_CTX_free};
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> handshakeCompleted_ = false;
    std::thread thread_;
};

class WebSocketTest : public testing::Test {
protected:
    void SetUp() override {
        base::RunLoop::setMainThread();
        ASSERT_TRUE(server_.start().ok());
    }

    std::shared_ptr<WebSocket> makeSocket(const std::string& url, WebSocket::Headers headers = {}) {
        auto socket = WebSocket::create(url, std::move(headers));
        EXPECT_TRUE(socket.ok());
        socket.value()->setDelegate(recorder_);
        return std::move(socket).value();
    }

    // An open socket and the server's side of it.
    std::shared_ptr<WebSocket> openSocket(WebSocket::Headers headers = {}) {
        size_t accepted = server_.webSockets().size();
        auto socket = makeSocket(server_.webSocketUrl(), std::move(headers));
        socket->open();
        EXPECT_TRUE(runUntil([&] { return recorder_->count(Event::Open) > 0 || recorder_->ended(); }));
        EXPECT_EQ(socket->readyState(), ReadyState::Open);
        EXPECT_TRUE(server_.waitForWebSockets(accepted + 1, kPatience));
        return socket;
    }

    peer::Server server_;
    std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
};

TEST(WebSocketRequest, RefusesWhatCannotBeSentSafely) {
    struct Case {
        const char* name;
        std::string url;
        WebSocket::Headers headers;
    };
    const Case kCases[] = {
        {"http scheme", "http://127.0.0.1/ws", {}},
        {"https scheme", "https://127.0.0.1/ws", {}},
        {"not a URL", "ws://bad host/", {}},
        {"relative", "/ws", {}},
        {"no host", "ws:///ws", {}},
        {"fragment", "ws://127.0.0.1/ws#top", {}},
        {"credentials", "ws://user:secret@127.0.0.1/ws", {}},
        {"line break in a value", "ws://127.0.0.1/ws", {{"X-Id", "1\r\nX-Admin: yes"}}},
        {"blank in a name", "ws://127.0.0.1/ws", {{"X Id", "1"}}},
        {"empty name", "ws://127.0.0.1/ws", {{"", "1"}}},
        {"handshake header", "ws://127.0.0.1/ws", {{"sec-websocket-key", "AAAA"}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto socket = WebSocket::create(c.url, c.headers);
        ASSERT_FALSE(socket.ok());
        EXPECT_TRUE(socket.error().is(WebSocket::kErrorDomain, WebSocket::kInvalidRequest));
    }
    for (const char* url : {"ws://127.0.0.1:8000", "WSS://example.com/im?v=2", "ws://[::1]:9/x"}) {
        SCOPED_TRACE(url);
        auto socket = WebSocket::create(url, {{"Cookie", "a=b"}});
        ASSERT_TRUE(socket.ok());
        EXPECT_EQ(socket.value()->readyState(), ReadyState::Connecting);
    }
    // The IM layer recognises its socket by its class.
    struct ImSocket : WebSocket {
        using WebSocket::WebSocket;
    };
    auto socket = WebSocket::create<ImSocket>("ws://127.0.0.1:8000/im");
    ASSERT_TRUE(socket.ok());
    EXPECT_EQ(socket.value()->url(), "ws://127.0.0.1:8000/im");
}

TEST_F(WebSocketTest, ReplyHeadersAreReadableWhenOpenIsAnnounced) {
    server_.setWebSocketReplyHeaders({{"Seq-Id", "4711"}});
    auto socket = openSocket({{"X-Client", "tablet"}, {"Cookie", "session=abc"}});

    ASSERT_EQ(recorder_->events.size(), 1u);
    EXPECT_EQ(recorder_->events[0].stateAtEvent, ReadyState::Open);
    EXPECT_EQ(recorder_->events[0].seqIdAtOpen, "4711");
    const auto& handshake = server_.latestWebSocket()->handshake();
    EXPECT_EQ(handshake.headers.get("X-Client"), "tablet");
    EXPECT_EQ(handshake.cookie("session"), "abc");
}

TEST_F(WebSocketTest, ReplyWithoutSeqIdLeavesItAbsent) {
    auto socket = openSocket();
    ASSERT_EQ(recorder_->count(Event::Open), 1u);
    EXPECT_EQ(recorder_->events[0].seqIdAtOpen, std::nullopt);
    EXPECT_FALSE(socket->responseHeaders().empty());
}

TEST_F(WebSocketTest, BinaryMessagesArriveWholeAndInOrderBothWays) {
    server_.onWebSocketMessage([](peer::WebSocketConnection& connection, const peer::WebSocketMessage& message) {
        connection.sendBinary(message.data);
    });
    auto socket = openSocket();
    std::string large(1 << 20, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 + i / 251);
    const std::vector<std::string> payloads = {"first", "", large, std::string("\0\xff\x01", 3), "last"};

    // Sent from another thread, as the IM queue does.
    std::thread sender([&] {
        for (const auto& payload : payloads)
            EXPECT_TRUE(socket->send(base::Data(payload.begin(), payload.end())).ok());
    });
    sender.join();

    auto connection = server_.latestWebSocket();
    ASSERT_TRUE(connection->waitForMessages(payloads.size(), kPatience));
    auto arrived = connection->messages();
    ASSERT_EQ(arrived.size(), payloads.size());
    for (size_t i = 0; i < payloads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(arrived[i].binary);
        EXPECT_TRUE(arrived[i].data == payloads[i]);
    }

    ASSERT_TRUE(runUntil([&] { return recorder_->count(Event::Data) == payloads.size() || recorder_->ended(); }));
    for (size_t i = 0; i < payloads.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& event = recorder_->events[i + 1];
        EXPECT_EQ(event.kind, Event::Data);
        EXPECT_TRUE(event.payload == payloads[i]);
    }
}

TEST_F(WebSocketTest, TextMessagesTravelAsText) {
    auto socket = openSocket();
    ASSERT_TRUE(socket->send(std::string("你好")).ok());
    auto connection = server_.latestWebSocket();
    ASSERT_TRUE(connection->waitForMessages(1, kPatience));
    EXPECT_EQ(connection->messages()[0], (peer::WebSocketMessage{false, "你好"}));

    connection->sendText("再见");
    ASSERT_TRUE(runUntil([&] { return recorder_->events.size() == 2; }));
    EXPECT_EQ(recorder_->events[1].kind, Event::Text);
    EXPECT_EQ(recorder_->events[1].payload, "再见");
}

TEST_F(WebSocketTest, ServerEndingTheConnectionIsAClose) {
    struct Case {
        const char* name;
        std::function<void(peer::WebSocketConnection&)> end;
        int64_t code;
        std::string reason;
        bool wasClean;
    };
    const Case kCases[] = {
        {"close frame", [](auto& c) { c.close(4001, "kicked"); }, 4001, "kicked", true},
        {"dropped", [](auto& c) { c.drop(); }, WebSocket::kAbnormalClosure, "", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        recorder_->events.clear();
        auto socket = openSocket();
        c.end(*server_.latestWebSocket());

        ASSERT_TRUE(runUntil([&] { return recorder_->ended(); }));
        const auto& event = recorder_->events.back();
        EXPECT_EQ(event.kind, Event::Close);
        EXPECT_EQ(event.stateAtEvent, ReadyState::Closed);
        EXPECT_EQ(event.closeCode, c.code);
        EXPECT_EQ(event.reason, c.reason);
        EXPECT_EQ(event.wasClean, c.wasClean);
        EXPECT_EQ(recorder_->count(Event::Fail), 0u);
    }
}

TEST_F(WebSocketTest, CloseSendsWhatWasQueuedThenEndsCleanlyAndDropsLaterData) {
    std::string longReason;
    for (int i = 0; i < 100; ++i)
        longReason += "é";
    struct Case {
        const char* name;
        int64_t code;
        std::string reason;
        uint16_t sentCode;
        std::string sentReason;
    };
    const Case kCases[] = {
        {"normal", 1000, "bye", 1000, "bye"},
        {"application code", 4002, "", 4002, ""},
        {"code that may not be sent, reason cut between characters", 1006, longReason, 1000, longReason.substr(0, 122)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        recorder_->events.clear();
        auto socket = openSocket();
        auto connection = server_.latestWebSocket();
        ASSERT_TRUE(socket->send(base::Data{1}).ok());
        ASSERT_TRUE(socket->send(base::Data{2}).ok());
        socket->close(c.code, c.reason);
        EXPECT_EQ(socket->readyState(), ReadyState::Closing);
        EXPECT_TRUE(socket->send(base::Data{3}).ok());

        ASSERT_TRUE(runUntil([&] { return recorder_->ended(); }));
        const auto& closed = recorder_->events.back();
        EXPECT_EQ(closed.kind, Event::Close);
        EXPECT_TRUE(closed.wasClean);
        EXPECT_EQ(closed.closeCode, c.sentCode);
        ASSERT_TRUE(connection->waitUntilClosed(kPatience));
        ASSERT_TRUE(connection->receivedClose());
        EXPECT_EQ(connection->receivedClose()->code, c.sentCode);
        EXPECT_EQ(connection->receivedClose()->reason, c.sentReason);
        EXPECT_EQ(connection->messages(), (std::vector<peer::WebSocketMessage>{{true, "\x01"}, {true, "\x02"}}));

        // Closed: data is dropped and nothing more is announced.
        EXPECT_TRUE(socket->send(base::Data{4}).ok());
        socket->close();
        size_t eventCount = recorder_->events.size();
        base::RunLoop::main().runUntilIdle();
        EXPECT_EQ(recorder_->events.size(), eventCount);
        EXPECT_EQ(socket->readyState(), ReadyState::Closed);
    }
}

TEST_F(WebSocketTest, SendWhileConnectingIsRefused) {
    SilentListener listener;
    auto socket = makeSocket(listener.url());
    auto fresh = socket->send(base::Data{1});
    ASSERT_FALSE(fresh.ok());
    EXPECT_TRUE(fresh.error().is(WebSocket::kErrorDomain, WebSocket::kNotOpen));

    socket->open();
    auto connecting = socket->send(std::string("hello"));
    ASSERT_FALSE(connecting.ok());
    EXPECT_TRUE(connecting.error().is(WebSocket::kErrorDomain, WebSocket::kNotOpen));
    EXPECT_EQ(socket->readyState(), ReadyState::Connecting);
}

TEST_F(WebSocketTest, CloseWhileConnectingAbandonsTheAttempt) {
    SilentListener listener;
    auto socket = makeSocket(listener.url());
    socket->open();
    socket->close();
    EXPECT_EQ(socket->readyState(), ReadyState::Closing);

    ASSERT_TRUE(runUntil([&] { return recorder_->ended(); }));
    ASSERT_EQ(recorder_->events.size(), 1u);
    EXPECT_EQ(recorder_->events[0].kind, Event::Close);
    EXPECT_FALSE(recorder_->events[0].wasClean);
    EXPECT_EQ(socket->readyState(), ReadyState::Closed);
}

TEST_F(WebSocketTest, CloseBeforeOpenClosesWithoutEvents) {
    auto socket = makeSocket(server_.webSocketUrl());
    socket->close();
    socket->open();
    EXPECT_EQ(socket->readyState(), ReadyState::Closed);
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(recorder_->events.empty());
    EXPECT_TRUE(server_.webSockets().empty());
}

TEST_F(WebSocketTest, FailuresToConnectAreReportedOnce) {
    uint16_t closedPort;
    {
        peer::Server gone;
        ASSERT_TRUE(gone.start().ok());
        closedPort = gone.port();
    }
    const auto port = std::to_string(server_.port());
    struct Case {
        const char* name;
        std::string url;
        int64_t code;
        int64_t statusCode;
    };
    const Case kCases[] = {
        {"refused port", "ws://127.0.0.1:" + std::to_string(closedPort) + "/ws", WebSocket::kConnectFailed, 0},
        {"no WebSocket on the path", "ws://127.0.0.1:" + port + "/nothing", WebSocket::kHandshakeFailed, 404},
        {"TLS to a plain server", "wss://127.0.0.1:" + port + "/ws", WebSocket::kTlsFailed, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        recorder_->events.clear();
        auto socket = makeSocket(c.url);
        socket->open();
        ASSERT_TRUE(runUntil([&] { return recorder_->ended(); }));
        ASSERT_EQ(recorder_->events.size(), 1u);
        const auto& event = recorder_->events[0];
        EXPECT_EQ(event.kind, Event::Fail);
        EXPECT_EQ(event.stateAtEvent, ReadyState::Closed);
        EXPECT_EQ(event.errorDomain, "net.websocket");
        EXPECT_EQ(event.errorCode, c.code);
        EXPECT_EQ(event.statusCode, c.statusCode);
    }
}

TEST_F(WebSocketTest, UntrustedCertificateIsRefused) {
    UntrustedTlsServer tls;
    auto socket = makeSocket(tls.url());
    socket->open();

    ASSERT_TRUE(runUntil([&] { return recorder_->count(Event::Open) > 0 || recorder_->ended(); }));
    ASSERT_EQ(recorder_->events.size(), 1u);
    EXPECT_EQ(recorder_->events[0].kind, Event::Fail);
    EXPECT_EQ(recorder_->events[0].errorCode, WebSocket::kTlsFailed);
    EXPECT_FALSE(tls.handshakeCompleted());
}

TEST_F(WebSocketTest, MessageAboveTheBoundFailsTheSocket) {
    auto socket = makeSocket(server_.webSocketUrl());
    socket->setMaximumMessageSize(1024);
    socket->open();
    ASSERT_TRUE(runUntil([&] { return recorder_->count(Event::Open) > 0; }));
    ASSERT_TRUE(server_.waitForWebSockets(1, kPatience));
    auto connection = server_.latestWebSocket();
    connection->sendBinary(std::string(1024, 'a'));
    connection->sendBinary(std::string(1025, 'b'));

    ASSERT_TRUE(runUntil([&] { return recorder_->ended(); }));
    ASSERT_EQ(recorder_->events.size(), 3u);
    EXPECT_EQ(recorder_->events[1].payload, std::string(1024, 'a'));
    EXPECT_EQ(recorder_->events[2].kind, Event::Fail);
    EXPECT_EQ(recorder_->events[2].errorCode, WebSocket::kMessageTooBig);
}

TEST_F(WebSocketTest, GoneDelegateMissesEventsSafely) {
    auto socket = openSocket();
    recorder_.reset();
    auto connection = server_.latestWebSocket();
    connection->sendBinary("unheard");
    connection->close();
    // The socket still follows the connection without anyone to tell.
    EXPECT_TRUE(runUntil([&] { return socket->readyState() == ReadyState::Closed; }));
}

TEST_F(WebSocketTest, DestroyingTheSocketEndsTheConnectionAndItsEvents) {
    auto socket = openSocket();
    auto connection = server_.latestWebSocket();
    connection->sendBinary("in flight");
    socket.reset();
    EXPECT_TRUE(connection->waitUntilClosed(kPatience));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(recorder_->events.size(), 1u);

    // Also while the handshake is still waiting for an answer.
    SilentListener listener;
    auto connecting = makeSocket(listener.url());
    connecting->open();
    connecting.reset();
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(recorder_->events.size(), 1u);
}

} // namespace
