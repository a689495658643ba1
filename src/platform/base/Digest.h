#pragma once

#include "platform/base/Result.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace base {

enum class DigestKind { Md5, Sha1, Sha256 };

// Message digests. Texts hash their bytes as they are (UTF-8 for our strings).
Data digest(DigestKind kind, std::span<const uint8_t> bytes);
Data digest(DigestKind kind, std::string_view text);

inline Data md5(std::span<const uint8_t> bytes) {
    return digest(DigestKind::Md5, bytes);
}
inline Data md5(std::string_view text) {
    return digest(DigestKind::Md5, text);
}
inline Data sha1(std::span<const uint8_t> bytes) {
    return digest(DigestKind::Sha1, bytes);
}
inline Data sha1(std::string_view text) {
    return digest(DigestKind::Sha1, text);
}
inline Data sha256(std::span<const uint8_t> bytes) {
    return digest(DigestKind::Sha256, bytes);
}
inline Data sha256(std::string_view text) {
    return digest(DigestKind::Sha256, text);
}

// The MD5 digest as 32 hexadecimal digits; the system uses both cases.
std::string md5Hex(std::span<const uint8_t> bytes);
std::string md5Hex(std::string_view text);
std::string md5HexUpper(std::span<const uint8_t> bytes);
std::string md5HexUpper(std::string_view text);

// The CRC-32 of zlib and gzip. Pass the CRC of the bytes before as `crc` to
// go on over bytes in pieces.
uint32_t crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);

// Two hexadecimal digits per byte.
std::string hexText(std::span<const uint8_t> bytes, bool upperCase = false);

// HMAC of `bytes` under `key`.
Data hmac(DigestKind kind, std::span<const uint8_t> key, std::span<const uint8_t> bytes);
Data hmac(DigestKind kind, std::string_view key, std::string_view text);

// PBKDF2 with HMAC-SHA1 (PKCS #5 v2.0). Fails for zero iterations or length.
Result<Data> pbkdf2HmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt, int iterations,
                            size_t keyLength);

} // namespace base
