#include "peer/WebSocketSession.h"

#include "peer/ServerContext.h"
#include "peer/WebSocketConnection.h"

#include "platform/base/InFlight.h"
#include "platform/base/SharedRoot.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/websocket.hpp>

#include <unistd.h>

#include <deque>
#include <optional>

namespace peer {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using base::InFlight;

namespace {

// What the test asked to send, in order: a message or the close frame.
struct Outgoing {
    std::optional<WebSocketMessage> message;
    WebSocketCloseFrame close;
    // Asked for and not yet on the wire.
    InFlight::Token queued;
};

class WebSocketSession final : public LiveConnection, public WebSocketChannel, public base::SharedRoot {
public:
    WebSocketSession(tcp::socket socket, Request upgrade, ServerContext& context)
        : ws_(std::move(socket)), handshake_(std::move(upgrade)), context_(context) {}

    ~WebSocketSession() override {
        if (record_)
            record_->recordClosed(std::nullopt);
        stopReading();
    }

    void start() {
        context_.live.add(base::weakFrom(*this));
        beast::error_code portError;
        port_ = beast::get_lowest_layer(ws_).remote_endpoint(portError).port();
        // A stalled handshake: the session waits, unanswered, until the
        // client goes (the socket turns readable at its end) or the server
        // stops. The client's wait for it is one the peer chose.
        if (context_.webSockets.handshakesStalled()) {
            return beast::get_lowest_layer(ws_).async_wait(
                tcp::socket::wait_read,
                [self = base::sharedFrom(*this), stalled = std::make_shared<InFlight::Hold>(InFlight::Hold::start())](
                    beast::error_code) { stalled->release(); });
        }
        upgrade_.method_string(handshake_.method);
        upgrade_.target(handshake_.target);
        upgrade_.version(11);
        for (const auto& [name, value] : handshake_.headers.items())
            upgrade_.insert(name, value);
        ws_.set_option(websocket::stream_base::decorator(
            [headers = context_.webSockets.replyHeaders()](websocket::response_type& reply) {
                for (const auto& [name, value] : headers.items())
                    reply.set(name, value);
            }));
        ws_.read_message_max(context_.options.maxWebSocketMessageSize);
        ws_.auto_fragment(false);
        ws_.async_accept(upgrade_,
                         [self = base::sharedFrom(*this)](beast::error_code error) { self->onAccepted(error); });
    }

    void shutdown() override {
        closed_ = true;
        stopReading();
        beast::error_code ignored;
        auto& socket = beast::get_lowest_layer(ws_);
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

    void send(WebSocketMessage message) override {
        asio::post(ws_.get_executor(), [self = base::sharedFrom(*this), message = std::move(message),
                                        queued = InFlight::Token::start()]() mutable {
            self->enqueue({std::move(message), {}, std::move(queued)});
        });
    }

    void close(uint16_t code, std::string reason) override {
        asio::post(ws_.get_executor(), [self = base::sharedFrom(*this), code, reason = std::move(reason)]() mutable {
            self->enqueue({std::nullopt, {code, std::move(reason)}, {}});
        });
    }

    void drop() override {
        asio::post(ws_.get_executor(), [self = base::sharedFrom(*this)] { self->shutdown(); });
    }

private:
    void onAccepted(beast::error_code error) {
        if (error || closed_)
            return shutdown();
        int64_t id = handshake_.connectionId;
        record_ = std::make_shared<WebSocketConnection>(id, std::move(handshake_), base::weakFrom(*this),
                                                        context_.options.messageRecords);
        context_.webSockets.add(record_);
        read();
    }

    void read() {
        ws_.async_read(buffer_,
                       [self = base::sharedFrom(*this)](beast::error_code error, size_t) { self->onRead(error); });
    }

    void onRead(beast::error_code error) {
        // Closing from this side aborts the pending read; the close
        // operation reads the echo and finishes the connection.
        if (error == asio::error::operation_aborted && closing_ && !closed_)
            return;
        if (error)
            return finish(error == websocket::error::closed);
        WebSocketMessage message{ws_.got_binary(), beast::buffers_to_string(buffer_.data())};
        buffer_.consume(buffer_.size());
        record_->recordMessage(message);
        if (auto handler = context_.webSockets.messageHandler())
            handler(*record_, message);
        // Handled: what it answered is on its way already.
        InFlight::streamRead(port_, InFlight::Way::ToListener);
        read();
    }

    void finish(bool receivedClose) {
        const auto& reason = ws_.reason();
        if (receivedClose)
            record_->recordClosed(
                WebSocketCloseFrame{reason.code, std::string(reason.reason.data(), reason.reason.size())});
        else
            record_->recordClosed(std::nullopt);
        shutdown();
    }

    void enqueue(Outgoing item) {
        if (closed_ || closing_ || !record_)
            return;
        const size_t size = item.message ? item.message->data.size() : 0;
        // A client that stops reading would otherwise hold every message
        // sent to it here; one message alone may pass the cap.
        if (queuedBytes_ > 0 && queuedBytes_ + size > context_.options.maxWebSocketQueuedBytes) {
            context_.warn("cut a WebSocket client that stopped reading");
            return shutdown();
        }
        queuedBytes_ += size;
        closing_ = !item.message.has_value();
        outbox_.push_back(std::move(item));
        if (!writing_)
            writeNext();
    }

    void writeNext() {
        if (outbox_.empty() || closed_) {
            writing_ = false;
            return;
        }
        writing_ = true;
        current_ = std::move(outbox_.front());
        outbox_.pop_front();
        auto done = [self = base::sharedFrom(*this)](beast::error_code error, size_t = 0) {
            self->queuedBytes_ -= self->current_.message->data.size();
            if (error)
                return self->shutdown();
            self->writeNext();
        };
        if (!current_.message) {
            ws_.async_close(
                websocket::close_reason(static_cast<websocket::close_code>(current_.close.code), current_.close.reason),
                [self = base::sharedFrom(*this)](beast::error_code error) { self->finish(!error); });
            return;
        }
        InFlight::streamWritten(port_, InFlight::Way::ToConnector);
        current_.queued.release();
        ws_.binary(current_.message->binary);
        ws_.async_write(asio::buffer(current_.message->data), done);
    }

    // The client's messages still unread will never be handled.
    void stopReading() {
        if (port_ != 0 && !std::exchange(readerClosed_, true))
            InFlight::streamReaderClosed(port_, InFlight::Way::ToListener);
    }

    websocket::stream<tcp::socket> ws_;
    Request handshake_;
    http::request<http::empty_body> upgrade_;
    ServerContext& context_;
    std::shared_ptr<WebSocketConnection> record_;
    beast::flat_buffer buffer_;
    std::deque<Outgoing> outbox_;
    Outgoing current_;
    // Of the messages queued and the one being written.
    size_t queuedBytes_ = 0;
    // The client end's port, which names the connection's messages in flight.
    uint16_t port_ = 0;
    bool readerClosed_ = false;
    bool writing_ = false;
    bool closing_ = false;
    bool closed_ = false;
};

} // namespace

void startWebSocketSession(asio::io_context& io, int fd, Request upgrade, ServerContext& context) {
    tcp::socket socket(io);
    beast::error_code error;
    socket.assign(tcp::v4(), fd, error);
    if (error) {
        ::close(fd);
        return;
    }
    std::make_shared<WebSocketSession>(std::move(socket), std::move(upgrade), context)->start();
}

} // namespace peer
