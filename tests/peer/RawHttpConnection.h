#pragma once

#include "peer/Headers.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace peertest {

// Only an upper bound for waits on the server's thread; passing tests never
// come near it.
inline constexpr std::chrono::milliseconds kBound{10000};

struct HttpReply {
    int status = 0;
    peer::Headers headers;
    // The body with any chunked coding removed (still compressed if it was).
    std::string body;
};

// A blocking HTTP/1.1 connection to 127.0.0.1 on plain sockets, so tests
// control every byte they send. Reads give up after a generous bound so a
// fault hangs no test.
class RawHttpConnection {
public:
    explicit RawHttpConnection(uint16_t port);
    ~RawHttpConnection();
    RawHttpConnection(const RawHttpConnection&) = delete;
    RawHttpConnection& operator=(const RawHttpConnection&) = delete;

    bool isConnected() const { return fd_ >= 0; }
    bool send(std::string_view bytes);
    // Nothing when the connection ends before a whole reply. An interim
    // "100 Continue" is answered as a reply of its own. The reply to a HEAD
    // request has no body whatever its length says.
    std::optional<HttpReply> readReply(bool toHead = false);
    // True when the server closed the connection without sending more.
    bool readsEndOfStream();

    // A request with Host and, when there is a body, Content-Length.
    static std::string request(std::string_view method, std::string_view target, const peer::Headers& headers = {},
                               std::string_view body = {});

private:
    // Reads more bytes into the buffer; false at the end of the stream.
    bool fill();
    std::optional<std::string> readLine();
    bool readExactly(size_t count, std::string& out);

    int fd_ = -1;
    std::string buffer_;
};

} // namespace peertest
