#include "platform/net/WebSocket.h"

#include "platform/base/RunLoop.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"
#include "platform/net/WebSocketConnection.h"

#include <algorithm>
#include <array>

namespace net {
namespace {

// Headers the handshake itself sets; a caller's copy would break it.
constexpr std::array<std::string_view, 6> kHandshakeHeaders = {
    "Host", "Upgrade", "Connection", "Sec-WebSocket-Key", "Sec-WebSocket-Version", "Sec-WebSocket-Extensions"};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return base::caseInsensitiveCompare(a, b) == 0;
}

bool isTokenCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// A field value may hold tabs and visible characters, never a line break
// that would start a header of the caller's choosing.
bool isFieldValueCharacter(char c) {
    return c == '\t' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
}

base::Status checkHeader(const std::string& name, const std::string& value) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), isTokenCharacter))
        return WebSocket::makeError(WebSocket::kInvalidRequest, "invalid header name");
    if (!std::all_of(value.begin(), value.end(), isFieldValueCharacter))
        return WebSocket::makeError(WebSocket::kInvalidRequest, "invalid value of header " + name);
    for (auto reserved : kHandshakeHeaders) {
        if (equalsIgnoringCase(name, reserved))
            return WebSocket::makeError(WebSocket::kInvalidRequest, "header " + name + " is set by the handshake");
    }
    return base::okStatus();
}

} // namespace

// Hands the io thread's reports to the main loop; they reach the socket only
// while it exists.
class WebSocket::Listener final : public WebSocketConnection::Listener {
public:
    Listener(std::weak_ptr<WebSocket> socket, std::weak_ptr<base::RunLoop> mainLoop)
        : socket_(std::move(socket)), mainLoop_(std::move(mainLoop)) {}

    void opened(Headers responseHeaders) override {
        deliver(
            [headers = std::move(responseHeaders)](WebSocket& socket) mutable { socket.didOpen(std::move(headers)); });
    }
    void received(std::variant<std::string, base::Data> message) override {
        deliver([message = std::move(message)](WebSocket& socket) mutable { socket.didReceive(std::move(message)); });
    }
    void failed(base::Error error) override {
        deliver([error = std::move(error)](WebSocket& socket) mutable { socket.didFail(std::move(error)); });
    }
    void closed(int64_t code, std::string reason, bool wasClean) override {
        deliver([code, reason = std::move(reason), wasClean](WebSocket& socket) mutable {
            socket.didClose(code, std::move(reason), wasClean);
        });
    }

private:
    template <class Event> void deliver(Event event) {
        auto loop = mainLoop_.lock();
        if (!loop)
            return;
        loop->dispatch([socket = socket_, event = std::move(event)]() mutable {
            if (auto self = socket.lock())
                event(*self);
        });
    }

    std::weak_ptr<WebSocket> socket_;
    std::weak_ptr<base::RunLoop> mainLoop_;
};

base::Result<std::shared_ptr<const WebSocket::Request>> WebSocket::Request::make(std::string_view url,
                                                                                 Headers headers) {
    auto parsed = base::Url::parse(url);
    if (!parsed)
        return makeError(kInvalidRequest, "not a URL");
    auto scheme = base::lowercase(parsed->scheme());
    if (scheme != "ws" && scheme != "wss")
        return makeError(kInvalidRequest, "not a ws or wss URL");
    if (parsed->host().empty())
        return makeError(kInvalidRequest, "no host");
    // Credentials in the URL would be sent nowhere; a fragment has no meaning.
    if (!parsed->user().empty() || parsed->password() || parsed->fragment())
        return makeError(kInvalidRequest, "user information or fragment in the URL");
    for (const auto& [name, value] : headers)
        BASE_TRY(checkHeader(name, value));

    auto request = std::make_shared<Request>();
    request->url = parsed->absoluteString();
    request->secure = scheme == "wss";
    request->host = parsed->host();
    int defaultPort = request->secure ? 443 : 80;
    int port = parsed->port().value_or(defaultPort);
    request->port = std::to_string(port);
    bool ipv6 = request->host.find(':') != std::string::npos;
    request->hostHeader = ipv6 ? "[" + request->host + "]" : request->host;
    if (port != defaultPort)
        request->hostHeader += ":" + request->port;
    request->target = parsed->path().empty() ? "/" : parsed->path();
    if (parsed->query())
        request->target += "?" + *parsed->query();
    request->headers = std::move(headers);
    return std::shared_ptr<const Request>(std::move(request));
}

base::Error WebSocket::makeError(ErrorCode code, std::string description) {
    return base::Error(kErrorDomain, code,
                       base::Dictionary::create({{base::Error::kLocalizedDescriptionKey, std::move(description)}}));
}

WebSocket::WebSocket(Token, std::shared_ptr<const Request> request) : request_(std::move(request)) {
}

WebSocket::~WebSocket() {
    std::unique_ptr<WebSocketConnection> connection;
    {
        std::lock_guard lock(mutex_);
        connection = std::move(connection_);
    }
    // Joins the io thread, outside the lock a concurrent send() might wait on.
    connection.reset();
}

const std::string& WebSocket::url() const {
    return request_->url;
}

void WebSocket::open() {
    std::lock_guard lock(mutex_);
    if (connection_ || state_.load() != ReadyState::Connecting)
        return;
    auto listener = std::make_unique<Listener>(base::weakFrom(*this), base::sharedFrom(base::RunLoop::main()));
    connection_ = WebSocketConnection::start(request_, maximumMessageSize_, std::move(listener));
}

void WebSocket::close(int64_t code, std::string reason) {
    std::lock_guard lock(mutex_);
    auto state = state_.load();
    if (state == ReadyState::Closing || state == ReadyState::Closed)
        return;
    if (!connection_) {
        state_ = ReadyState::Closed;
        return;
    }
    state_ = ReadyState::Closing;
    connection_->close(code, std::move(reason));
}

base::Status WebSocket::send(std::string text) {
    return enqueue(std::move(text));
}

base::Status WebSocket::send(base::Data data) {
    return enqueue(std::move(data));
}

base::Status WebSocket::enqueue(std::variant<std::string, base::Data> message) {
    std::lock_guard lock(mutex_);
    switch (state_.load()) {
    case ReadyState::Connecting:
        return makeError(kNotOpen, "the socket is still connecting");
    case ReadyState::Open:
        connection_->send(std::move(message));
        break;
    case ReadyState::Closing:
    case ReadyState::Closed:
        break;
    }
    return base::okStatus();
}

WebSocket::Headers WebSocket::responseHeaders() const {
    std::lock_guard lock(mutex_);
    return responseHeaders_;
}

std::optional<std::string> WebSocket::responseHeader(std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : responseHeaders_) {
        if (equalsIgnoringCase(key, name))
            return value;
    }
    return std::nullopt;
}

void WebSocket::didOpen(Headers headers) {
    {
        std::lock_guard lock(mutex_);
        // A close() while the handshake was under way wins; its close follows.
        if (state_.load() != ReadyState::Connecting)
            return;
        responseHeaders_ = std::move(headers);
        state_ = ReadyState::Open;
    }
    if (auto delegate = delegate_.lock())
        delegate->webSocketDidOpen(base::sharedFrom(*this));
}

void WebSocket::didReceive(std::variant<std::string, base::Data> message) {
    if (state_.load() == ReadyState::Closed)
        return;
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    if (auto* text = std::get_if<std::string>(&message))
        delegate->webSocketDidReceiveText(base::sharedFrom(*this), *text);
    else
        delegate->webSocketDidReceiveData(base::sharedFrom(*this), std::get<base::Data>(message));
}

void WebSocket::didFail(base::Error error) {
    if (!finish())
        return;
    if (auto delegate = delegate_.lock())
        delegate->webSocketDidFail(base::sharedFrom(*this), error);
}

void WebSocket::didClose(int64_t code, std::string reason, bool wasClean) {
    if (!finish())
        return;
    if (auto delegate = delegate_.lock())
        delegate->webSocketDidClose(base::sharedFrom(*this), code, reason, wasClean);
}

bool WebSocket::finish() {
    return state_.exchange(ReadyState::Closed) != ReadyState::Closed;
}

} // namespace net
