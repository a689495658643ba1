#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace peer {

// The IM service's side of the session cipher, on OpenSSL and zlib
// directly: the session key arrives wrapped with the service's RSA public
// key (PKCS #1 v1.5), the packet key is PBKDF2-HMAC-SHA1 of it (5 rounds,
// the deployment's 8-byte salt) and packets are AES-256-ECB, each a message
// of its own. Safe from any thread.
class ImCrypto {
public:
    using PacketKey = std::array<uint8_t, 32>;

    // The service's private key from PEM; nothing when it does not read.
    static std::shared_ptr<ImCrypto> fromPrivateKeyPem(std::string_view pem);
    ~ImCrypto();
    ImCrypto(const ImCrypto&) = delete;
    ImCrypto& operator=(const ImCrypto&) = delete;

    // The session key inside `wrapped`; nothing when it does not unwrap or
    // is not 10 letters.
    std::optional<std::string> unwrapSessionKey(std::string_view wrapped) const;

    static std::optional<PacketKey> packetKey(std::string_view sessionKey, std::string_view salt);
    static std::optional<std::string> encrypt(const PacketKey& key, std::string_view plain);
    // Nothing for a length or padding that is wrong (another key, as a rule).
    static std::optional<std::string> decrypt(const PacketKey& key, std::string_view cipher);
    static std::string gzip(std::string_view bytes);

private:
    struct Key;
    explicit ImCrypto(std::unique_ptr<Key> key);
    std::unique_ptr<Key> key_;
};

} // namespace peer
