#pragma once

#include "peer/Gate.h"
#include "peer/Headers.h"
#include "peer/Options.h"
#include "peer/Request.h"
#include "peer/Response.h"
#include "peer/RouteTable.h"
#include "peer/ScriptedReply.h"
#include "peer/WebSocketConnection.h"
#include "peer/WebSocketHub.h"

#include "platform/base/Result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace peer {

// The sandbox server: HTTP/1.1 and WebSocket on 127.0.0.1, served from its
// own io thread.
//
// Route handlers and the WebSocket message hook run on that thread; they may
// send on connections but must not stop the server. Everything else may be
// called from any thread. Waits take a real-time upper bound: the virtual
// clock does not drive the server's thread (use a Gate to hold a reply).
class Server {
public:
    Server();
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Reads the fixtures and starts listening; fails when already running,
    // when the fixture folder cannot be read, or the port is taken.
    base::Status start(Options options = {});
    // Closes the listener and every connection and joins the io thread.
    void stop();
    bool isRunning() const;
    uint16_t port() const;
    // "http://127.0.0.1:PORT"
    std::string baseUrl() const;
    // "ws://127.0.0.1:PORT" and the WebSocket path.
    std::string webSocketUrl() const;

    // Routes match the path exactly; a route with a command number matches
    // requests whose "cmd" query item is that number, ahead of the plain
    // route for the path. Unrouted requests get 404.
    void route(std::string path, Handler handler);
    void route(std::string path, int64_t cmd, Handler handler);
    // Paths starting with `prefix`, when no exact route matches; the longest
    // prefix wins.
    void routePrefix(std::string prefix, Handler handler);

    // The response the routes give a request the peer makes of itself (the
    // IM service passing a forum command on): no script applies and nothing
    // is recorded. Nothing when no route takes it or its handler fails. Call
    // it on the server's thread, as the routes run there.
    std::optional<Response> answerWithinPeer(const Request& request) const;

    // Queues a reply used once, ahead of the routes, in the order queued. A
    // script for the path and command goes before one for the path alone.
    void script(std::string path, ScriptedReply reply);
    void script(std::string path, int64_t cmd, ScriptedReply reply);
    // The next request to `path` waits until the returned gate is released,
    // then gets `response`.
    std::shared_ptr<Gate> stallUntilReleased(std::string path, Response response = {});

    // Every request received since start (or the last clear), WebSocket
    // upgrades included. Requests refused for their size are not recorded.
    std::vector<Request> requests() const;
    std::vector<Request> requestsTo(std::string_view path) const;
    void clearRecords();
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;
    bool waitForRequestsTo(std::string_view path, size_t count, std::chrono::milliseconds timeout) const;

    // Extra fields of the handshake reply, for connections accepted after.
    void setWebSocketReplyHeaders(Headers headers);
    void onWebSocketMessage(WebSocketMessageHandler handler);
    // Upgrades accepted while set get no handshake reply at all.
    void stallWebSocketHandshakes(bool stalled);
    std::vector<std::shared_ptr<WebSocketConnection>> webSockets() const;
    // Nothing before the first connection.
    std::shared_ptr<WebSocketConnection> latestWebSocket() const;
    bool waitForWebSockets(size_t count, std::chrono::milliseconds timeout) const;
    void sendBinaryToAll(const std::string& bytes);
    void sendTextToAll(const std::string& text);

    // A file of the fixture folder by its relative name ("a/b.json").
    base::Result<std::string> fixture(std::string_view name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace peer
