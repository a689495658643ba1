/*
 * Runs a peer server on the loopback address and checks both ends of each exchange, using a
 * blocking WebSocket client or, for a refused upgrade, a raw HTTP connection. The fixture starts
 * the server before the test body. A test then connects, takes the server's own object for that
 * connection, drives one side and reads the other. What the client does reaches the server's
 * records with a delay, so tests wait up to kBound before they compare them. Derived fixtures
 * change the options in their constructors, which run before SetUp() starts the server.
 */
#include "peer/Server.h"

#include "RawHttpConnection.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

using peertest::kBound;

namespace {

// A blocking WebSocket client for the tests.
struct Client {
    // Declared before ws, which is built on it: members are destroyed in reverse order, so the
    // context outlives the stream.
    asio::io_context io;
    websocket::stream<tcp::socket> ws{io};
    // Filled by the handshake in open(), so a test can look at the headers the server added.
    websocket::response_type handshakeReply;
    beast::flat_buffer buffer;

    // Connects over TCP, then upgrades. The first step that fails ends it and its error is
    // returned, so an error that tests false means an open WebSocket. All calls block, so the
    // io_context needs no running.
    beast::error_code open(uint16_t port, const std::string& path, const std::string& cookie = {}) {
        beast::error_code error;
        ws.next_layer().connect({asio::ip::address_v4::loopback(), port}, error);
        if (error)
            return error;
        // The decorator is applied while handshake() builds the request, so it must be set before
        // that call. With an empty cookie the request has no such header.
        if (!cookie.empty()) {
            ws.set_option(websocket::stream_base::decorator(
                [cookie](websocket::request_type& request) { request.set(beast::http::field::cookie, cookie); }));
        }
        ws.handshake(handshakeReply, "127.0.0.1", path, error);
        return error;
    }

    // The next message, or the error that ended the connection.
    std::pair<beast::error_code, peer::WebSocketMessage> read() {
        beast::error_code error;
        // ws.read() appends to the buffer. Without dropping the previous message here, the next
        // result would begin with its bytes.
        buffer.consume(buffer.size());
        ws.read(buffer, error);
        return {error, {ws.got_binary(), beast::buffers_to_string(buffer.data())}};
    }

    void sendBinary(const std::string& bytes) {
        // The message type stays set on the stream for later writes, so it is set again for each
        // message.
        ws.binary(true);
        // This overload throws on failure, which fails the test without a check at the call.
        ws.write(asio::buffer(bytes));
    }
};

class PeerWebSocket : public ::testing::Test {
protected:
    void SetUp() override {
        server_.setWebSocketReplyHeaders({{"Seq-Id", "12345"}});
        // A fatal failure in SetUp() keeps the test body from running against a server that did
        // not start.
        ASSERT_TRUE(server_.start(options_).ok());
    }

    // Opens a client and waits until the server lists the connection.
    std::shared_ptr<peer::WebSocketConnection> connect(Client& client) {
        // Counted before the client opens, so an earlier connection cannot satisfy the wait: for a
        // second client known is 1 and the wait is for 2. The client may finish its handshake
        // before the server has listed the connection. The latest one is this client's only while
        // tests connect one client at a time.
        size_t known = server_.webSockets().size();
        // An error_code is true on failure. ASSERT_ macros cannot be used in a function that
        // returns a value, so callers assert the returned pointer instead.
        EXPECT_FALSE(client.open(server_.port(), options_.webSocketPath));
        EXPECT_TRUE(server_.waitForWebSockets(known + 1, kBound));
        return server_.latestWebSocket();
    }

    peer::Options options_;
    peer::Server server_;
};

// A repeatable pattern: 0, 7, 14 and so on, with index 37 giving 259 % 256 = 3. As 7 and 256 share
// no factor, each run of 256 bytes holds every byte value once, so a piece that is lost or shifted
// shows unless the shift is a multiple of 256.
std::string bytes(size_t size) {
    std::string out(size, '\0');
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<char>(i * 7 % 256);
    return out;
}

TEST_F(PeerWebSocket, HandshakeCarriesReplyHeadersAndIsRecorded) {
    EXPECT_EQ(server_.webSocketUrl(), "ws://127.0.0.1:" + std::to_string(server_.port()) + "/ws");
    Client client;
    // Opened without connect(), which has no way to give a query or a cookie, so the wait for the
    // server's side follows by hand.
    ASSERT_FALSE(client.open(server_.port(), "/ws?uid=9", "ticket=t1"));
    EXPECT_EQ(client.handshakeReply["Seq-Id"], "12345");
    ASSERT_TRUE(server_.waitForWebSockets(1, kBound));
    auto connection = server_.latestWebSocket();
    EXPECT_EQ(connection->handshake().path, "/ws");
    EXPECT_EQ(connection->handshake().queryValue("uid"), "9");
    EXPECT_EQ(connection->handshake().cookie("ticket"), "t1");
    // The upgrade is also recorded as a request, filed under the path without its query.
    EXPECT_EQ(server_.requestsTo("/ws").size(), 1u);
    EXPECT_TRUE(connection->isOpen());
}

TEST_F(PeerWebSocket, RefusesUpgradesElsewhere) {
    peertest::RawHttpConnection connection(server_.port());
    // The upgrade headers are complete, which leaves the path as the ground for the 404.
    ASSERT_TRUE(connection.send(peertest::RawHttpConnection::request("GET", "/other",
                                                                     {{"Upgrade", "websocket"},
                                                                      {"Connection", "Upgrade"},
                                                                      {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="},
                                                                      {"Sec-WebSocket-Version", "13"}})));
    auto reply = connection.readReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404);
    EXPECT_TRUE(server_.webSockets().empty());
}

TEST_F(PeerWebSocket, RecordsMessagesWholeAndInOrder) {
    Client client;
    auto connection = connect(client);
    ASSERT_TRUE(connection);
    // Covers both types, a message far larger than one read is likely to return, and an empty one,
    // which still counts towards the four waited for.
    const std::vector<peer::WebSocketMessage> sent = {
        {true, bytes(5)},
        {true, bytes(300 * 1024)}, // many TCP segments, one message
        {false, "文本"},
        {true, ""},
    };
    for (const auto& message : sent) {
        client.ws.binary(message.binary);
        client.ws.write(asio::buffer(message.data));
    }
    ASSERT_TRUE(connection->waitForMessages(sent.size(), kBound));
    EXPECT_EQ(connection->messages(), sent);
}

TEST_F(PeerWebSocket, DeliversServerMessagesInOrder) {
    Client client;
    auto connection = connect(client);
    ASSERT_TRUE(connection);
    // 70000 is more than 65535, so if this goes out as one frame its length needs the 64-bit form.
    // The two sends after it do not wait for it to be read and must still arrive behind it.
    connection->sendBinary(bytes(70000));
    connection->sendText("hello");
    server_.sendBinaryToAll("all");
    const std::vector<peer::WebSocketMessage> expected = {{true, bytes(70000)}, {false, "hello"}, {true, "all"}};
    for (const auto& want : expected) {
        auto [error, message] = client.read();
        ASSERT_FALSE(error) << error.message();
        EXPECT_EQ(message, want);
    }
}

TEST_F(PeerWebSocket, MessageHookAnswersOnTheSameConnection) {
    server_.onWebSocketMessage([](peer::WebSocketConnection& connection, const peer::WebSocketMessage& message) {
        connection.sendBinary("ack:" + message.data);
    });
    Client first;
    Client second;
    connect(first);
    connect(second);
    // The clients speak in the reverse of the order they connected in, so a hook that was handed
    // the wrong connection would swap the two answers.
    second.sendBinary("b");
    first.sendBinary("a");
    EXPECT_EQ(first.read().second.data, "ack:a");
    EXPECT_EQ(second.read().second.data, "ack:b");
}

TEST_F(PeerWebSocket, CloseSendsCloseFrameWhileDropCutsTheConnection) {
    struct Case {
        const char* name;
        bool drop;
    };
    for (const auto& c : {Case{"close", false}, Case{"drop", true}}) {
        SCOPED_TRACE(c.name);
        Client client;
        auto connection = connect(client);
        ASSERT_TRUE(connection);
        if (c.drop)
            connection->drop();
        else
            connection->close(4001, "bye");
        // The client has to read before the wait below: it is inside this read that the library
        // answers the server's close frame, and receivedClose() is that answer.
        auto [error, message] = client.read();
        ASSERT_TRUE(connection->waitUntilClosed(kBound));
        EXPECT_FALSE(connection->isOpen());
        if (c.drop) {
            EXPECT_NE(error, websocket::error::closed);
            // Without a close frame the client sees just the end of the TCP stream, which the
            // system may report as an orderly end or as a reset.
            EXPECT_TRUE(error == asio::error::eof || error == asio::error::connection_reset) << error.message();
            EXPECT_FALSE(connection->receivedClose());
        } else {
            EXPECT_EQ(error, websocket::error::closed);
            EXPECT_EQ(client.ws.reason().code, 4001);
            EXPECT_EQ(client.ws.reason().reason, "bye");
            ASSERT_TRUE(connection->receivedClose()); // the client's echo
            EXPECT_EQ(connection->receivedClose()->code, 4001);
        }
    }
}

TEST_F(PeerWebSocket, RecordsTheClientsCloseFrame) {
    Client client;
    auto connection = connect(client);
    ASSERT_TRUE(connection);
    // Sends the close frame and blocks until the server's own has come back; the code normal is
    // 1000 on the wire.
    client.ws.close(websocket::close_reason(websocket::close_code::normal, "done"));
    ASSERT_TRUE(connection->waitUntilClosed(kBound));
    ASSERT_TRUE(connection->receivedClose());
    EXPECT_EQ(connection->receivedClose()->code, 1000);
    EXPECT_EQ(connection->receivedClose()->reason, "done");
    connection->sendBinary("late"); // gone: ignored
}

TEST_F(PeerWebSocket, StopEndsOpenConnections) {
    Client client;
    auto connection = connect(client);
    ASSERT_TRUE(connection);
    server_.stop();
    // Checked without waiting: by the time stop() returns, the connection must already count as
    // closed.
    EXPECT_FALSE(connection->isOpen());
    EXPECT_TRUE(client.read().first);
}

class PeerWebSocketLimit : public PeerWebSocket {
protected:
    PeerWebSocketLimit() { options_.maxWebSocketMessageSize = 1024; }
};

TEST_F(PeerWebSocketLimit, FailsConnectionOnOversizeMessage) {
    Client client;
    auto connection = connect(client);
    ASSERT_TRUE(connection);
    // 1024 bytes is exactly the limit and is recorded. The next message is one byte over, so the
    // server closes with too_big and the record stays at one.
    client.sendBinary(bytes(1024));
    client.sendBinary(bytes(1025));
    auto [error, message] = client.read();
    EXPECT_EQ(error, websocket::error::closed);
    EXPECT_EQ(client.ws.reason().code, websocket::close_code::too_big);
    ASSERT_TRUE(connection->waitUntilClosed(kBound));
    EXPECT_EQ(connection->messages().size(), 1u);
}

class PeerWebSocketBounds : public PeerWebSocket {
protected:
    PeerWebSocketBounds() {
        // With these limits two messages are kept, and the three bytes of "abc" are already enough
        // to be replaced by their length and digest, while "y" is kept whole.
        options_.messageRecords = {2, size_t{1} << 20, 2};
        options_.maxWebSocketQueuedBytes = 64 * 1024;
    }
};

TEST_F(PeerWebSocketBounds, KeepsTheNewestMessagesAndDigestsLargeOnes) {
    Client client;
    auto connection = connect(client);
    ASSERT_TRUE(connection);
    for (const char* data : {"x", "y", "abc"})
        client.sendBinary(data);
    // The wait counts messages received, not messages held: three arrive although "x" has been
    // pushed out by then.
    ASSERT_TRUE(connection->waitForMessages(3, kBound));
    auto kept = connection->messages();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], (peer::WebSocketMessage{true, "y"}));
    EXPECT_TRUE(kept[1].data.empty());
    EXPECT_EQ(kept[1].elided,
              (peer::ElidedBytes{3, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"}));
}

TEST_F(PeerWebSocketBounds, CutsAClientThatStopsReading) {
    Client client; // never reads
    auto connection = connect(client);
    ASSERT_TRUE(connection);
    // One chunk is as large as the whole queue bound, 65536 bytes. At most 1024 are sent, 64 MiB
    // in all, and the loop ends sooner once the connection is cut.
    const std::string chunk = bytes(64 * 1024);
    // Far more than the socket buffers hold; the rest waits in the queue.
    for (int i = 0; i < 1024 && connection->isOpen(); ++i)
        connection->sendBinary(chunk);
    EXPECT_TRUE(connection->waitUntilClosed(kBound));
}

} // namespace
