#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace peertest {

// Protobuf's wire format by hand, so the tests read the service's bytes
// without its schema: fields by number.
struct Proto {
    // Writing.
    static std::string varint(uint64_t value);
    static std::string field(uint32_t number, uint64_t value);
    static std::string field(uint32_t number, std::string_view bytes);

    // Reading: each field number's values, varints as numbers and
    // length-delimited ones as bytes.
    struct Fields {
        std::map<uint32_t, std::vector<uint64_t>> numbers;
        std::map<uint32_t, std::vector<std::string>> bytes;
        uint64_t number(uint32_t field) const;
        std::string text(uint32_t field) const;
        std::vector<Fields> messages(uint32_t field) const;
        Fields message(uint32_t field) const;
    };
    // Nothing for bytes that are not the wire format.
    static std::optional<Fields> parse(std::string_view bytes);
};

// A test client of the IM service written on Beast, OpenSSL and zlib
// directly: it frames, wraps the session key and encrypts as the service
// expects, never with the client program's classes.
class ImTestClient {
public:
    struct Packet {
        uint8_t flags = 0;
        uint32_t cmd = 0;
        uint32_t sequence = 0;
        // Decrypted and inflated.
        std::string body;
    };

    // The test salt, as the setting holds it, and its bytes.
    static constexpr const char* kSaltHex = "7a71746573743031";
    static std::string saltBytes();

    // Connects and completes the handshake; false when it fails.
    bool open(uint16_t port, const std::string& path = "/ws");
    std::string replyHeader(const std::string& name) const;

    // A new session key (10 letters) wrapped with the PEM public key (PKCS #1).
    std::string newWrappedKey(const std::string& publicKeyPem);
    // Keys the packet cipher from a session key, as the service derives it.
    void useSessionKey(const std::string& sessionKey);
    const std::string& sessionKey() const { return sessionKey_; }

    // The 1001 request body: cuid, and data with the ticket and wrapped key.
    static std::string onlineRequest(const std::string& ticket, const std::string& wrappedKey);
    // Sends a packet: encrypted (flag 0x80) when `encrypt` and a key is set.
    void send(uint32_t cmd, uint32_t sequence, std::string_view body, bool encrypt = true);
    void sendRaw(const std::string& bytes);
    // The next packet, decrypted and inflated; nothing when the connection
    // ended (its close code then in closeCode()).
    std::optional<Packet> read();
    uint16_t closeCode() const { return closeCode_; }
    void close();

private:
    boost::asio::io_context io_;
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws_{io_};
    boost::beast::websocket::response_type reply_;
    boost::beast::flat_buffer buffer_;
    std::string sessionKey_;
    std::optional<std::array<uint8_t, 32>> key_;
    uint16_t closeCode_ = 0;
};

} // namespace peertest
