#include "peer/HttpListener.h"

#include "peer/RequestParsing.h"
#include "peer/ServerContext.h"
#include "peer/WebSocketSession.h"

#include "platform/base/Compression.h"
#include "platform/base/InFlight.h"
#include "platform/base/SharedRoot.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <array>
#include <cerrno>
#include <optional>
#include <span>

#include <sys/socket.h>

namespace peer {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr size_t kHeaderLimit = 64 * 1024;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

Response refusal(int status, std::string text) {
    auto response = Response::text(std::move(text), status);
    response.headers.set("Connection", "close");
    return response;
}

// One HTTP connection: requests are read, recorded and answered in turn.
class HttpSession final : public LiveConnection, public base::SharedRoot {
public:
    HttpSession(tcp::socket socket, ServerContext& context)
        : socket_(std::move(socket)), timer_(socket_.get_executor()), deadline_(socket_.get_executor()),
          context_(context), id_(context.nextConnectionId++) {}

    void start() {
        context_.live.add(base::weakFrom(*this));
        readHeader();
    }

    // The next request: on a kept-alive connection the client has the idle
    // time to start it, then the header time to finish its head.
    void awaitRequest() {
        if (buffer_.size() > 0)
            return readHeader();
        closeAfter(context_.options.idleTimeout);
        socket_.async_wait(tcp::socket::wait_read, [self = base::sharedFrom(*this)](beast::error_code error) {
            if (error || self->closed_)
                return self->shutdown();
            self->readHeader();
        });
    }

    void shutdown() override {
        closed_ = true;
        if (held_)
            held_->release();
        beast::error_code ignored;
        timer_.cancel();
        deadline_.cancel();
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
    }

private:
    void readHeader() {
        headRequest_ = false;
        parser_.emplace();
        parser_->header_limit(kHeaderLimit);
        parser_->body_limit(context_.options.maxRequestSize);
        closeAfter(context_.options.headerTimeout);
        http::async_read_header(
            socket_, buffer_, *parser_,
            [self = base::sharedFrom(*this)](beast::error_code error, size_t) { self->onHeader(error); });
    }

    void onHeader(beast::error_code error) {
        stopDeadline();
        if (error)
            return onReadError(error);
        // Clients that wait for the go-ahead before a large body get it at once.
        if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
            asio::async_write(socket_, asio::buffer(kContinue.data(), kContinue.size()),
                              [self = base::sharedFrom(*this)](beast::error_code error, size_t) {
                                  if (error)
                                      return self->shutdown();
                                  self->readBody();
                              });
            return;
        }
        readBody();
    }

    void readBody() {
        if (parser_->is_done())
            return onRequest();
        closeAfter(context_.options.bodyTimeout);
        http::async_read(socket_, buffer_, *parser_, [self = base::sharedFrom(*this)](beast::error_code error, size_t) {
            self->stopDeadline();
            if (error)
                return self->onReadError(error);
            self->onRequest();
        });
    }

    void onReadError(beast::error_code error) {
        if (closed_ || error == http::error::end_of_stream || error == http::error::partial_message)
            return shutdown();
        if (error == http::error::body_limit)
            return answer(refusal(413, "Request Entity Too Large"), false);
        if (error == http::error::header_limit)
            return answer(refusal(431, "Request Header Fields Too Large"), false);
        if (error.category() == http::make_error_code(http::error::bad_method).category())
            return answer(refusal(400, "Bad Request"), false);
        shutdown();
    }

    void onRequest() {
        auto message = parser_->release();
        version_ = message.version();
        headRequest_ = message.method() == http::verb::head;
        Headers headers;
        for (const auto& field : message)
            headers.add(std::string(field.name_string()), std::string(field.value()));
        auto request = makeRequest(id_, std::string(message.method_string()), std::string(message.target()),
                                   std::move(headers), std::move(message.body()));
        context_.log.record(request);
        const auto& webSocketPath = context_.options.webSocketPath;
        if (beast::websocket::is_upgrade(message) && !webSocketPath.empty() && request.path == webSocketPath)
            return handOver(std::move(request));
        if (auto script = context_.routes.takeScript(request))
            return play(std::move(*script), message.keep_alive());
        auto handler = context_.routes.find(request);
        answer(handler ? respond(handler, request) : Response::notFound(), message.keep_alive());
    }

    static Response respond(const Handler& handler, const Request& request) {
        try {
            return handler(request);
        } catch (const std::exception& error) {
            return Response::text(std::string("handler failed: ") + error.what(), 500);
        }
    }

    void handOver(Request request) {
        closed_ = true;
        beast::error_code error;
        int fd = socket_.release(error);
        if (!error)
            startWebSocketSession(*context_.io, fd, std::move(request), context_);
    }

    void play(ScriptedReply script, bool keepAlive) {
        script_ = std::move(script);
        keepAlive_ = keepAlive;
        if (script_.delay.count() <= 0)
            return passGate();
        timer_.expires_after(script_.delay);
        timer_.async_wait([self = base::sharedFrom(*this)](beast::error_code) {
            if (!self->closed_)
                self->passGate();
        });
    }

    void passGate() {
        if (!script_.gate)
            return finishScript();
        // Released on the releasing thread, before the reply is on its way:
        // the client's request stays in flight throughout.
        held_ = std::make_shared<base::InFlight::Hold>(base::InFlight::Hold::start());
        watchForLeaving();
        timer_.expires_at(asio::steady_timer::time_point::max());
        timer_.async_wait([self = base::sharedFrom(*this)](beast::error_code) {
            if (!self->closed_)
                self->finishScript();
        });
        script_.gate->whenReleased([weak = base::weakFrom(*this), held = held_] {
            held->release();
            if (auto self = weak.lock())
                asio::post(self->timer_.get_executor(), [self] { self->timer_.cancel(); });
        });
    }

    // A client that gives up on a reply held at a gate waits for it no more:
    // its socket turns readable at its end.
    void watchForLeaving() {
        socket_.async_wait(tcp::socket::wait_read, [self = base::sharedFrom(*this)](beast::error_code error) {
            if (!self->held_)
                return;
            char byte;
            if (error || ::recv(self->socket_.native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
                self->held_->release();
        });
    }

    void finishScript() {
        if (held_)
            held_->release();
        if (script_.drop)
            return shutdown();
        answer(std::move(script_.response), keepAlive_);
    }

    void answer(Response response, bool keepAlive) {
        if (response.status < 100 || response.status > 999)
            response = Response::text("invalid reply status " + std::to_string(response.status), 500);
        auto reply = std::make_shared<http::response<http::string_body>>();
        reply->version(version_);
        reply->result(static_cast<unsigned>(response.status));
        for (const auto& [name, value] : response.headers.items())
            reply->insert(name, value);
        if (response.gzip && !response.body.empty()) {
            auto bytes = std::span(reinterpret_cast<const uint8_t*>(response.body.data()), response.body.size());
            if (auto packed = base::gzipCompress(bytes); packed.ok()) {
                response.body.assign(packed.value().begin(), packed.value().end());
                reply->set(http::field::content_encoding, "gzip");
            }
        }
        reply->body() = std::move(response.body);
        if (!response.headers.has("Content-Length"))
            reply->prepare_payload();
        if (headRequest_)
            reply->body().clear(); // the length stays as a GET would have it
        if (!response.headers.has("Connection"))
            reply->keep_alive(keepAlive);
        http::async_write(socket_, *reply, [self = base::sharedFrom(*this), reply](beast::error_code error, size_t) {
            if (error || self->closed_)
                return self->shutdown();
            if (reply->keep_alive())
                return self->awaitRequest();
            self->closeAfterReply();
        });
    }

    // Sends FIN, then reads what the client still sends until it closes, so
    // unread bytes never turn the close into a reset that could destroy the
    // reply before the client read it.
    void closeAfterReply() {
        beast::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        closeAfter(context_.options.idleTimeout);
        drain();
    }

    void drain() {
        socket_.async_read_some(
            asio::buffer(drainBuffer_), [self = base::sharedFrom(*this)](beast::error_code error, size_t count) {
                self->drained_ += count;
                if (error || self->closed_ || self->drained_ > self->context_.options.maxRequestSize + kHeaderLimit)
                    return self->shutdown();
                self->drain();
            });
    }

    // Closes the connection unless stopDeadline() or another closeAfter()
    // comes first; a silent client cannot hold it open.
    void closeAfter(std::chrono::milliseconds timeout) {
        const auto generation = ++deadlineGeneration_;
        deadline_.expires_after(timeout);
        deadline_.async_wait([self = base::sharedFrom(*this), generation](beast::error_code error) {
            if (!error && generation == self->deadlineGeneration_)
                self->shutdown();
        });
    }

    void stopDeadline() {
        ++deadlineGeneration_;
        deadline_.cancel();
    }

    tcp::socket socket_;
    asio::steady_timer timer_;
    asio::steady_timer deadline_;
    uint64_t deadlineGeneration_ = 0;
    ServerContext& context_;
    const int64_t id_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    unsigned version_ = 11;
    bool headRequest_ = false;
    ScriptedReply script_;
    // While the script's gate holds its reply.
    std::shared_ptr<base::InFlight::Hold> held_;
    bool keepAlive_ = true;
    bool closed_ = false;
    std::array<char, 16 * 1024> drainBuffer_{};
    size_t drained_ = 0;
};

class Listener final : public LiveConnection, public base::SharedRoot {
public:
    Listener(asio::io_context& io, ServerContext& context) : acceptor_(io), retry_(io), context_(context) {}

    tcp::acceptor& acceptor() { return acceptor_; }

    void accept() {
        if (context_.options.acceptFault) {
            if (int fault = context_.options.acceptFault()) {
                asio::post(acceptor_.get_executor(), [self = base::sharedFrom(*this), fault] {
                    self->onAccepted(beast::error_code(fault, boost::system::system_category()),
                                     tcp::socket(self->acceptor_.get_executor()));
                });
                return;
            }
        }
        acceptor_.async_accept([self = base::sharedFrom(*this)](beast::error_code error, tcp::socket socket) {
            self->onAccepted(error, std::move(socket));
        });
    }

    void shutdown() override {
        beast::error_code ignored;
        retry_.cancel();
        acceptor_.close(ignored);
    }

private:
    void onAccepted(beast::error_code error, tcp::socket socket) {
        if (!acceptor_.is_open())
            return;
        if (!error) {
            starved_ = false;
            std::make_shared<HttpSession>(std::move(socket), context_)->start();
        } else if (isOutOfDescriptors(error)) {
            // Accepting again at once would fail at once and spin: wait for
            // connections to close and free descriptors.
            if (!starved_)
                context_.warn("out of file descriptors, accepting again shortly: " + error.message());
            starved_ = true;
            retry_.expires_after(context_.options.acceptRetryDelay);
            retry_.async_wait([self = base::sharedFrom(*this)](beast::error_code error) {
                if (!error && self->acceptor_.is_open())
                    self->accept();
            });
            return;
        }
        accept();
    }

    static bool isOutOfDescriptors(beast::error_code error) {
        if (error.category() != boost::system::system_category())
            return false;
        const int code = error.value();
        return code == EMFILE || code == ENFILE || code == ENOBUFS || code == ENOMEM;
    }

    tcp::acceptor acceptor_;
    asio::steady_timer retry_;
    ServerContext& context_;
    // Within a run of failed accepts, which is reported once.
    bool starved_ = false;
};

} // namespace

base::Result<uint16_t> startHttpListener(asio::io_context& io, uint16_t port, ServerContext& context) {
    auto listener = std::make_shared<Listener>(io, context);
    auto& acceptor = listener->acceptor();
    const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
    beast::error_code error;
    acceptor.open(endpoint.protocol(), error);
    if (!error)
        acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error)
        acceptor.bind(endpoint, error);
    if (!error)
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error)
        return base::Error::make(base::Error::kIo,
                                 "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + error.message());
    context.live.add(listener);
    listener->accept();
    return acceptor.local_endpoint().port();
}

} // namespace peer
