#include "peer/Server.h"

#include "peer/FixtureStore.h"
#include "peer/HttpListener.h"
#include "peer/ServerContext.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <exception>
#include <thread>

namespace peer {

struct Server::Impl {
    ServerContext context;
    FixtureStore fixtures;
    std::unique_ptr<boost::asio::io_context> io;
    std::thread thread;
    uint16_t port = 0;
};

Server::Server() : impl_(std::make_unique<Impl>()) {
}

Server::~Server() {
    stop();
}

base::Status Server::start(Options options) {
    if (isRunning())
        return base::Error::make(base::Error::kInvalidArgument, "the peer is already running");
    if (!options.fixtureFolder.empty())
        BASE_TRY(impl_->fixtures.load(options.fixtureFolder));
    impl_->context.options = std::move(options);
    impl_->context.log.setLimits(impl_->context.options.requestRecords);
    impl_->io = std::make_unique<boost::asio::io_context>();
    impl_->context.io = impl_->io.get();
    auto port = startHttpListener(*impl_->io, impl_->context.options.port, impl_->context);
    if (!port.ok()) {
        impl_->io.reset();
        return std::move(port).error();
    }
    impl_->port = port.value();
    impl_->thread = std::thread([io = impl_->io.get()] { io->run(); });
    return base::okStatus();
}

void Server::stop() {
    if (!isRunning())
        return;
    auto& io = *impl_->io;
    boost::asio::post(io, [&io, &context = impl_->context] {
        context.live.shutdownAll();
        context.routes.releaseGates();
        io.stop();
    });
    impl_->thread.join();
    // Handlers still queued are destroyed with the context, and with them the
    // sessions they hold.
    impl_->io.reset();
    impl_->context.io = nullptr;
    impl_->port = 0;
}

bool Server::isRunning() const {
    return impl_->io != nullptr;
}

uint16_t Server::port() const {
    return impl_->port;
}

std::string Server::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}

std::string Server::webSocketUrl() const {
    return "ws://127.0.0.1:" + std::to_string(impl_->port) + impl_->context.options.webSocketPath;
}

void Server::route(std::string path, Handler handler) {
    impl_->context.routes.add(std::move(path), std::move(handler));
}

void Server::route(std::string path, int64_t cmd, Handler handler) {
    impl_->context.routes.add(std::move(path), cmd, std::move(handler));
}

void Server::routePrefix(std::string prefix, Handler handler) {
    impl_->context.routes.addPrefix(std::move(prefix), std::move(handler));
}

std::optional<Response> Server::answerWithinPeer(const Request& request) const {
    auto handler = impl_->context.routes.find(request);
    if (!handler)
        return std::nullopt;
    try {
        return handler(request);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void Server::script(std::string path, ScriptedReply reply) {
    impl_->context.routes.script(std::move(path), std::nullopt, std::move(reply));
}

void Server::script(std::string path, int64_t cmd, ScriptedReply reply) {
    impl_->context.routes.script(std::move(path), cmd, std::move(reply));
}

std::shared_ptr<Gate> Server::stallUntilReleased(std::string path, Response response) {
    auto gate = Gate::create();
    script(std::move(path), ScriptedReply::stalled(gate, std::move(response)));
    return gate;
}

std::vector<Request> Server::requests() const {
    return impl_->context.log.all();
}

std::vector<Request> Server::requestsTo(std::string_view path) const {
    return impl_->context.log.to(path);
}

void Server::clearRecords() {
    impl_->context.log.clear();
}

bool Server::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    return impl_->context.log.waitFor(count, timeout);
}

bool Server::waitForRequestsTo(std::string_view path, size_t count, std::chrono::milliseconds timeout) const {
    return impl_->context.log.waitFor(path, count, timeout);
}

void Server::stallWebSocketHandshakes(bool stalled) {
    impl_->context.webSockets.setHandshakesStalled(stalled);
}

void Server::setWebSocketReplyHeaders(Headers headers) {
    impl_->context.webSockets.setReplyHeaders(std::move(headers));
}

void Server::onWebSocketMessage(WebSocketMessageHandler handler) {
    impl_->context.webSockets.setMessageHandler(std::move(handler));
}

std::vector<std::shared_ptr<WebSocketConnection>> Server::webSockets() const {
    return impl_->context.webSockets.all();
}

std::shared_ptr<WebSocketConnection> Server::latestWebSocket() const {
    return impl_->context.webSockets.latest();
}

bool Server::waitForWebSockets(size_t count, std::chrono::milliseconds timeout) const {
    return impl_->context.webSockets.waitFor(count, timeout);
}

void Server::sendBinaryToAll(const std::string& bytes) {
    for (auto& connection : webSockets())
        connection->sendBinary(bytes);
}

void Server::sendTextToAll(const std::string& text) {
    for (auto& connection : webSockets())
        connection->sendText(text);
}

base::Result<std::string> Server::fixture(std::string_view name) const {
    return impl_->fixtures.get(name);
}

} // namespace peer
