/*
 * Speaks a binary protocol over a WebSocket to a server on the loopback address, with a small
 * protobuf wire-format writer and reader for message bodies. A connection starts with open;
 * newWrappedKey then makes a session key and returns it RSA-encrypted for onlineRequest to carry.
 * Bodies are encrypted only after useSessionKey has derived the AES key that send and read share.
 * Outgoing packets pass from send through sendRaw, while read undoes the framing, encryption and
 * compression of incoming ones.
 */
#include "ImTestClient.h"

#include <boost/beast/core/buffers_to_string.hpp>

#include <openssl/core_names.h>
#include <openssl/decoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <zlib.h>

#include <memory>

namespace peertest {

namespace asio = boost::asio;
namespace beast = boost::beast;

// Emits seven bits per byte, lowest group first, with the top bit marking that more follow: 300
// becomes AC 02. Zero still yields one byte.
std::string Proto::varint(uint64_t value) {
    std::string out;
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
    return out;
}

std::string Proto::field(uint32_t number, uint64_t value) {
    return varint(uint64_t{number} << 3) + varint(value);
}

// The low three bits of the key hold the wire type, here 2 for length-delimited, so field 2 starts
// with byte 0x12. The integer overload leaves them 0.
std::string Proto::field(uint32_t number, std::string_view bytes) {
    return varint((uint64_t{number} << 3) | 2) + varint(bytes.size()) + std::string(bytes);
}

// Sorts fields by number, keeping repeats in arrival order. Truncated input or an unsupported wire
// type rejects the whole message, while empty input gives an empty Fields.
std::optional<Proto::Fields> Proto::parse(std::string_view bytes) {
    Fields fields;
    size_t at = 0;
    auto readVarint = [&](uint64_t& value) {
        value = 0;
        // Shifts run from 0 to 63, so a value that has not ended after ten bytes fails, as does
        // one cut off by the end of input.
        for (int shift = 0; shift < 64 && at < bytes.size(); shift += 7) {
            const auto byte = static_cast<uint8_t>(bytes[at++]);
            value |= uint64_t{byte & 0x7Fu} << shift;
            if ((byte & 0x80) == 0)
                return true;
        }
        return false;
    };
    while (at < bytes.size()) {
        uint64_t key = 0;
        if (!readVarint(key))
            return std::nullopt;
        const auto number = static_cast<uint32_t>(key >> 3);
        switch (key & 7) {
        case 0: {
            uint64_t value = 0;
            if (!readVarint(value))
                return std::nullopt;
            fields.numbers[number].push_back(value);
            break;
        }
        // Fixed-width values are kept as raw bytes beside the length-delimited ones, so text()
        // finds them and number() does not.
        case 1:
        case 5: {
            const size_t size = (key & 7) == 1 ? 8 : 4;
            if (at + size > bytes.size())
                return std::nullopt;
            fields.bytes[number].emplace_back(bytes.substr(at, size));
            at += size;
            break;
        }
        case 2: {
            uint64_t size = 0;
            // readVarint must run first because it moves at past the length. Comparing with the
            // remaining bytes, rather than adding size to at, cannot overflow on a huge length.
            if (!readVarint(size) || size > bytes.size() - at)
                return std::nullopt;
            fields.bytes[number].emplace_back(bytes.substr(at, size));
            at += size;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return fields;
}

// The first occurrence wins, and a missing field reads as 0, so callers cannot tell it from an
// explicit zero.
uint64_t Proto::Fields::number(uint32_t field) const {
    auto it = numbers.find(field);
    return it == numbers.end() ? 0 : it->second.front();
}

std::string Proto::Fields::text(uint32_t field) const {
    auto it = bytes.find(field);
    return it == bytes.end() ? std::string() : it->second.front();
}

std::vector<Proto::Fields> Proto::Fields::messages(uint32_t field) const {
    std::vector<Fields> found;
    if (auto it = bytes.find(field); it != bytes.end()) {
        // An item that does not parse becomes an empty Fields, which keeps the result's positions
        // aligned with the items received.
        for (const auto& item : it->second)
            found.push_back(parse(item).value_or(Fields{}));
    }
    return found;
}

Proto::Fields Proto::Fields::message(uint32_t field) const {
    auto all = messages(field);
    return all.empty() ? Fields{} : all.front();
}

std::string ImTestClient::saltBytes() {
    return "zqtest01";
}

bool ImTestClient::open(uint16_t port, const std::string& path) {
    beast::error_code error;
    ws_.next_layer().connect({asio::ip::address_v4::loopback(), port}, error);
    // The handshake is skipped after a failed connect, so error still holds the connect failure
    // for the return value.
    if (!error)
        ws_.handshake(reply_, "127.0.0.1", path, error);
    ws_.binary(true);
    return !error;
}

std::string ImTestClient::replyHeader(const std::string& name) const {
    return std::string(reply_[name]);
}

// Stores the plain ten-letter key in sessionKey_ and returns its RSA-encrypted form, or an empty
// string if decoding or encryption fails. It leaves key_ alone, so packets stay unencrypted until
// useSessionKey is called.
std::string ImTestClient::newWrappedKey(const std::string& publicKeyPem) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string key;
    while (key.size() < 10) {
        unsigned char byte = 0;
        RAND_bytes(&byte, 1);
        // 208 is 4 * 52, so dropping bytes from 208 up gives each letter exactly four byte values;
        // keeping them would favour the early letters.
        if (byte < 208)
            key.push_back(kLetters[byte % 52]);
    }
    // The public key is PKCS #1 ("RSA PUBLIC KEY"): the type-specific structure.
    EVP_PKEY* raw = nullptr;
    std::unique_ptr<OSSL_DECODER_CTX, decltype(&OSSL_DECODER_CTX_free)> decoder(
        OSSL_DECODER_CTX_new_for_pkey(&raw, "PEM", "type-specific", "RSA", OSSL_KEYMGMT_SELECT_PUBLIC_KEY, nullptr,
                                      nullptr),
        OSSL_DECODER_CTX_free);
    const auto* data = reinterpret_cast<const unsigned char*>(publicKeyPem.data());
    size_t length = publicKeyPem.size();
    if (decoder)
        OSSL_DECODER_from_data(decoder.get(), &data, &length);
    // Takes ownership only after decoding, because the decoder fills raw through the pointer it
    // was given. On failure raw stays null.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> publicKey(raw, EVP_PKEY_free);
    std::string wrapped;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        publicKey ? EVP_PKEY_CTX_new(publicKey.get(), nullptr) : nullptr, EVP_PKEY_CTX_free);
    size_t size = publicKey ? static_cast<size_t>(EVP_PKEY_get_size(publicKey.get())) : 0;
    wrapped.resize(size);
    if (!context || EVP_PKEY_encrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char*>(wrapped.data()), &size,
                         reinterpret_cast<const unsigned char*>(key.data()), key.size()) != 1) {
        ERR_clear_error();
        size = 0;
    }
    // EVP_PKEY_encrypt replaced the upper bound in size with the real length; a failure set it to
    // 0.
    wrapped.resize(size);
    sessionKey_ = key;
    return wrapped;
}

void ImTestClient::useSessionKey(const std::string& sessionKey) {
    std::array<uint8_t, 32> key{};
    const std::string salt = saltBytes();
    PKCS5_PBKDF2_HMAC(sessionKey.data(), static_cast<int>(sessionKey.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), 5, EVP_sha1(),
                      32, key.data());
    key_ = key;
    sessionKey_ = sessionKey;
}

std::string ImTestClient::onlineRequest(const std::string& ticket, const std::string& wrappedKey) {
    std::string data;
    // An empty ticket is left out entirely instead of being sent as a zero-length field.
    if (!ticket.empty())
        data += Proto::field(1, ticket);
    data += Proto::field(2, R"({"_client_type":"1"})") + Proto::field(3, wrappedKey);
    return Proto::field(1, "0123456789abcdef0123456789abcdef") + Proto::field(2, data);
}

namespace {

std::string aes(bool encrypting, const std::array<uint8_t, 32>& key, std::string_view in) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so a 16-byte input encrypts to 32; the extra 32 bytes leave room
    // for that.
    std::string out(in.size() + 32, '\0');
    int written = 0;
    int last = 0;
    auto* buffer = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr, encrypting) != 1 ||
        EVP_CipherUpdate(context.get(), buffer, &written, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), buffer + written, &last) != 1) {
        ERR_clear_error();
        return {};
    }
    out.resize(static_cast<size_t>(written + last));
    return out;
}

std::string gunzip(std::string_view in) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer.
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return {};
    std::string out;
    char chunk[16384];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream.avail_in = static_cast<uInt>(in.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - stream.avail_out);
    }
    inflateEnd(&stream);
    // Truncated or corrupt input ends the loop with another code, and the partial output is
    // discarded.
    return result == Z_STREAM_END ? out : std::string();
}

void appendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

uint32_t readBigEndian(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

} // namespace

// Builds a nine-byte header, one flag byte and two big-endian 32-bit numbers, followed by the
// body. Without a derived key the encrypt request is ignored and the flag stays clear.
void ImTestClient::send(uint32_t cmd, uint32_t sequence, std::string_view body, bool encrypt) {
    const bool encrypting = encrypt && key_;
    std::string packet(1, static_cast<char>(encrypting ? 0x80 : 0x00));
    appendBigEndian(packet, cmd);
    appendBigEndian(packet, sequence);
    // An empty body stays empty even with the flag set, since padding would turn it into 16 bytes;
    // read makes the same exception.
    packet += encrypting && !body.empty() ? aes(true, *key_, body) : std::string(body);
    sendRaw(packet);
}

void ImTestClient::sendRaw(const std::string& bytes) {
    beast::error_code error;
    ws_.write(asio::buffer(bytes), error);
}

std::optional<ImTestClient::Packet> ImTestClient::read() {
    beast::error_code error;
    // The WebSocket read appends to the buffer, so the previous message must be dropped first.
    buffer_.consume(buffer_.size());
    ws_.read(buffer_, error);
    if (error) {
        closeCode_ = static_cast<uint16_t>(ws_.reason().code);
        return std::nullopt;
    }
    const std::string bytes = beast::buffers_to_string(buffer_.data());
    // A message too short for the header gives a default Packet, which keeps it distinct from the
    // nullopt of a failed read.
    if (bytes.size() < 9)
        return Packet{};
    Packet packet{static_cast<uint8_t>(bytes[0]), readBigEndian(bytes, 1), readBigEndian(bytes, 5), bytes.substr(9)};
    // Decryption comes before decompression because the gzip data lies inside the encrypted body.
    // With no key the body becomes empty.
    if ((packet.flags & 0x80) && !packet.body.empty())
        packet.body = key_ ? aes(false, *key_, packet.body) : std::string();
    if (packet.flags & 0x40)
        packet.body = gunzip(packet.body);
    return packet;
}

void ImTestClient::close() {
    beast::error_code error;
    ws_.close(beast::websocket::close_code::normal, error);
}

} // namespace peertest
