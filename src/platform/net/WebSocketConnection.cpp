#include "platform/net/WebSocketConnection.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/ssl.h>

#include "platform/base/InFlight.h"

#include <deque>
#include <optional>
#include <thread>
#include <type_traits>

namespace net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;
using ErrorCode = beast::error_code;
using Message = std::variant<std::string, base::Data>;
using base::InFlight;

using PlainStream = websocket::stream<beast::tcp_stream>;
using SecureStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

base::Error makeError(WebSocket::ErrorCode code, const ErrorCode& cause) {
    return WebSocket::makeError(code, cause.message());
}

// Ends of the stream that mean the server went away without a closing
// handshake: a close that is not clean rather than a failure.
bool isDroppedConnection(const ErrorCode& error) {
    return error == asio::error::eof || error == asio::error::connection_reset ||
           error == asio::ssl::error::stream_truncated || error == beast::error::timeout;
}

// A close frame carries at most 123 bytes of reason.
constexpr size_t kMaximumCloseReason = 123;

// Codes a close frame may carry; the others (1005, 1006, 1015, ...) only
// describe what happened and are replaced by a normal closure.
int64_t sendableCloseCode(int64_t code) {
    bool defined = code >= 1000 && code <= 1014 && code != 1004 && code != 1005 && code != 1006;
    bool registered = code >= 3000 && code <= 4999;
    return defined || registered ? code : WebSocket::kNormalClosure;
}

// Cut between characters: the server checks that the reason is UTF-8.
std::string cutCloseReason(std::string reason) {
    if (reason.size() <= kMaximumCloseReason)
        return reason;
    size_t end = kMaximumCloseReason;
    while (end > 0 && (static_cast<unsigned char>(reason[end]) & 0xc0) == 0x80)
        --end;
    reason.resize(end);
    return reason;
}

template <class Stream> class BeastConnection final : public WebSocketConnection {
public:
    static constexpr bool kSecure = std::is_same_v<Stream, SecureStream>;

    BeastConnection(std::shared_ptr<const WebSocket::Request> request, size_t maximumMessageSize,
                    std::unique_ptr<Listener> listener)
        : request_(std::move(request)), maximumMessageSize_(maximumMessageSize), listener_(std::move(listener)),
          stream_(makeStream()) {
        resolver_.async_resolve(request_->host, request_->port,
                                [this](const ErrorCode& error, tcp::resolver::results_type results) {
                                    onResolved(error, std::move(results));
                                });
        thread_ = std::thread([this] { io_.run(); });
    }

    ~BeastConnection() override {
        io_.stop();
        thread_.join();
        settle();
    }

    void send(Message message) override {
        asio::post(io_, [this, message = std::move(message), queued = InFlight::Token::start()]() mutable {
            if (!open_ || finished_ || closeRequested_)
                return;
            outgoing_.push_back({std::move(message), std::move(queued)});
            writeNext();
        });
    }

    void close(int64_t code, std::string reason) override {
        asio::post(io_, [this, code, reason = std::move(reason)]() mutable {
            if (finished_ || closeRequested_)
                return;
            if (!open_) {
                finish();
                listener_->closed(WebSocket::kAbnormalClosure, {}, false);
                return settle();
            }
            closeRequested_ = true;
            closeReason_ = websocket::close_reason(static_cast<websocket::close_code>(sendableCloseCode(code)),
                                                   cutCloseReason(std::move(reason)));
            writeNext();
        });
    }

private:
    Stream makeStream() {
        if constexpr (kSecure) {
            tls_.emplace(asio::ssl::context::tls_client);
            tls_->set_default_verify_paths();
            tls_->set_verify_mode(asio::ssl::verify_peer);
            SSL_CTX_set_min_proto_version(tls_->native_handle(), TLS1_2_VERSION);
            return Stream(io_, *tls_);
        } else {
            return Stream(io_);
        }
    }

    void onResolved(const ErrorCode& error, tcp::resolver::results_type results) {
        if (error)
            return fail(makeError(WebSocket::kConnectFailed, error));
        beast::get_lowest_layer(stream_).async_connect(
            results, [this](const ErrorCode& error, const tcp::endpoint&) { onConnected(error); });
    }

    void onConnected(const ErrorCode& error) {
        if (error)
            return fail(makeError(WebSocket::kConnectFailed, error));
        ErrorCode portError;
        port_ = beast::get_lowest_layer(stream_).socket().local_endpoint(portError).port();
        if (!portError)
            InFlight::streamOpened(port_);
        if constexpr (kSecure) {
            auto& tls = stream_.next_layer();
            ErrorCode addressError;
            asio::ip::make_address(request_->host, addressError);
            // Server names are for host names only; an address is checked as one.
            if (addressError && !SSL_set_tlsext_host_name(tls.native_handle(), request_->host.c_str()))
                return fail(WebSocket::makeError(WebSocket::kTlsFailed, "cannot set the server name"));
            tls.set_verify_callback(asio::ssl::host_name_verification(request_->host));
            tls.async_handshake(asio::ssl::stream_base::client, [this](const ErrorCode& error) {
                if (error)
                    return fail(makeError(WebSocket::kTlsFailed, error));
                handshake();
            });
        } else {
            handshake();
        }
    }

    void handshake() {
        stream_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        stream_.set_option(websocket::stream_base::decorator([headers = request_->headers](websocket::request_type& r) {
            for (const auto& [name, value] : headers)
                r.erase(name);
            for (const auto& [name, value] : headers)
                r.insert(name, value);
        }));
        stream_.read_message_max(maximumMessageSize_);
        stream_.async_handshake(reply_, request_->hostHeader, request_->target,
                                [this](const ErrorCode& error) { onHandshake(error); });
    }

    void onHandshake(const ErrorCode& error) {
        if (error) {
            auto failure = makeError(WebSocket::kHandshakeFailed, error);
            if (reply_.result_int() != 0)
                failure.userInfo()->set(WebSocket::kStatusCodeKey, static_cast<int64_t>(reply_.result_int()));
            return fail(std::move(failure));
        }
        WebSocket::Headers headers;
        for (const auto& field : reply_)
            headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        reply_ = {};
        open_ = true;
        listener_->opened(std::move(headers));
        connecting_.release();
        read();
    }

    void read() {
        stream_.async_read(incoming_, [this](const ErrorCode& error, size_t) { onRead(error); });
    }

    void onRead(const ErrorCode& error) {
        // Aborted by finish(), or by the closing handshake, which reports.
        if (finished_ || error == asio::error::operation_aborted)
            return;
        if (error == websocket::error::closed)
            return reportClose();
        if (isDroppedConnection(error)) {
            finish();
            listener_->closed(WebSocket::kAbnormalClosure, {}, false);
            return settle();
        }
        if (error == websocket::error::message_too_big)
            return fail(makeError(WebSocket::kMessageTooBig, error));
        if (error)
            return fail(makeError(WebSocket::kReadFailed, error));
        const auto* bytes = static_cast<const char*>(incoming_.data().data());
        if (stream_.got_text())
            listener_->received(std::string(bytes, incoming_.size()));
        else
            listener_->received(base::Data(bytes, bytes + incoming_.size()));
        InFlight::streamRead(port_, InFlight::Way::ToConnector);
        incoming_.consume(incoming_.size());
        read();
    }

    void writeNext() {
        if (writing_ || finished_)
            return;
        if (!outgoing_.empty()) {
            writing_ = true;
            auto& [message, queued] = outgoing_.front();
            InFlight::streamWritten(port_, InFlight::Way::ToListener);
            queued.release();
            stream_.binary(std::holds_alternative<base::Data>(message));
            auto buffer = std::visit([](const auto& m) { return asio::buffer(m.data(), m.size()); }, message);
            stream_.async_write(buffer, [this](const ErrorCode& error, size_t) { onWritten(error); });
        } else if (closeRequested_ && !closeSent_) {
            writing_ = true;
            closeSent_ = true;
            stream_.async_close(closeReason_, [this](const ErrorCode& error) { onClosed(error); });
        }
    }

    // The closing handshake is complete when either this or the pending read
    // comes back with it.
    void onClosed(const ErrorCode& error) {
        writing_ = false;
        if (finished_ || error == asio::error::operation_aborted)
            return;
        if (error && error != websocket::error::closed)
            return fail(makeError(WebSocket::kWriteFailed, error));
        reportClose();
    }

    void reportClose() {
        finish();
        const auto& reason = stream_.reason();
        listener_->closed(reason.code, std::string(reason.reason.data(), reason.reason.size()), true);
        settle();
    }

    void onWritten(const ErrorCode& error) {
        writing_ = false;
        // A stream closed by the server: the pending read reports how.
        if (finished_ || error == asio::error::operation_aborted || error == websocket::error::closed)
            return;
        if (error)
            return fail(makeError(WebSocket::kWriteFailed, error));
        if (!outgoing_.empty())
            outgoing_.pop_front();
        writeNext();
    }

    void fail(base::Error error) {
        finish();
        listener_->failed(std::move(error));
        settle();
    }

    // After the last report has been handed on: the handshake and whatever
    // the server wrote that was not read are no longer on their way.
    void settle() {
        connecting_.release();
        if (port_ != 0 && !std::exchange(readerClosed_, true))
            InFlight::streamReaderClosed(port_, InFlight::Way::ToConnector);
    }

    // After the last report: nothing more is read or written, and once the
    // cancelled operations have come back the io thread ends.
    void finish() {
        finished_ = true;
        outgoing_.clear();
        resolver_.cancel();
        ErrorCode ignored;
        beast::get_lowest_layer(stream_).socket().close(ignored);
    }

    std::shared_ptr<const WebSocket::Request> request_;
    size_t maximumMessageSize_;
    std::unique_ptr<Listener> listener_;
    // Declared before what uses it, so it is destroyed after them.
    asio::io_context io_;
    std::optional<asio::ssl::context> tls_;
    tcp::resolver resolver_{io_};
    Stream stream_;
    websocket::response_type reply_;
    beast::flat_buffer incoming_;
    // From the start until the handshake's outcome has been handed on.
    InFlight::Token connecting_ = InFlight::Token::start();
    // Io thread only from here on.
    std::deque<std::pair<Message, InFlight::Token>> outgoing_;
    // The local end's port, which names the connection's messages in flight.
    uint16_t port_ = 0;
    bool readerClosed_ = false;
    websocket::close_reason closeReason_;
    bool open_ = false;
    bool writing_ = false;
    bool closeRequested_ = false;
    bool closeSent_ = false;
    bool finished_ = false;
    std::thread thread_;
};

} // namespace

std::unique_ptr<WebSocketConnection> WebSocketConnection::start(std::shared_ptr<const WebSocket::Request> request,
                                                                size_t maximumMessageSize,
                                                                std::unique_ptr<Listener> listener) {
    if (request->secure)
        return std::make_unique<BeastConnection<SecureStream>>(std::move(request), maximumMessageSize,
                                                               std::move(listener));
    return std::make_unique<BeastConnection<PlainStream>>(std::move(request), maximumMessageSize, std::move(listener));
}

} // namespace net
