#include "platform/base/Digest.h"

#include "platform/base/OpenSslError.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>

namespace base {

namespace {

const EVP_MD* messageDigest(DigestKind kind) {
    switch (kind) {
    case DigestKind::Md5:
        return EVP_md5();
    case DigestKind::Sha1:
        return EVP_sha1();
    case DigestKind::Sha256:
        return EVP_sha256();
    }
    return nullptr;
}

std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// These digests fail only when the library itself is unusable (a build or a
// configuration without them); nothing sensible can go on after that.
[[noreturn]] void digestUnavailable(const char* what) {
    std::fprintf(stderr, "%s\n", openSslError(Error::kUnsupported, what).localizedDescription().c_str());
    std::abort();
}

} // namespace

Data digest(DigestKind kind, std::span<const uint8_t> bytes) {
    Data out(EVP_MAX_MD_SIZE);
    unsigned length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, messageDigest(kind), nullptr) != 1)
        digestUnavailable("digest failed");
    out.resize(length);
    return out;
}

Data digest(DigestKind kind, std::string_view text) {
    return digest(kind, bytesOf(text));
}

std::string hexText(std::span<const uint8_t> bytes, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

std::string md5Hex(std::span<const uint8_t> bytes) {
    return hexText(md5(bytes));
}
std::string md5Hex(std::string_view text) {
    return hexText(md5(text));
}
std::string md5HexUpper(std::span<const uint8_t> bytes) {
    return hexText(md5(bytes), true);
}
std::string md5HexUpper(std::string_view text) {
    return hexText(md5(text), true);
}

Data hmac(DigestKind kind, std::span<const uint8_t> key, std::span<const uint8_t> bytes) {
    Data out(EVP_MAX_MD_SIZE);
    unsigned length = 0;
    // An empty key is valid HMAC; the library wants a non-null pointer for it.
    static const uint8_t kNoKey = 0;
    if (!HMAC(messageDigest(kind), key.empty() ? &kNoKey : key.data(), static_cast<int>(key.size()), bytes.data(),
              bytes.size(), out.data(), &length))
        digestUnavailable("HMAC failed");
    out.resize(length);
    return out;
}

Data hmac(DigestKind kind, std::string_view key, std::string_view text) {
    return hmac(kind, bytesOf(key), bytesOf(text));
}

Result<Data> pbkdf2HmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt, int iterations,
                            size_t keyLength) {
    if (iterations < 1 || keyLength == 0)
        return Error::make(Error::kInvalidArgument, "PBKDF2 needs at least one iteration and one byte of output");
    Data key(keyLength);
    if (PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                               salt.data(), static_cast<int>(salt.size()), iterations, static_cast<int>(keyLength),
                               key.data()) != 1)
        return openSslError(Error::kInvalidArgument, "PBKDF2 failed");
    return key;
}

uint32_t crc32(std::span<const uint8_t> bytes, uint32_t crc) {
    // zlib answers its initial value, not `crc`, for no buffer at all.
    if (bytes.empty())
        return crc;
    // zlib takes at most a uInt at a time.
    constexpr size_t kPiece = size_t{1} << 30;
    while (bytes.size() > kPiece) {
        crc = static_cast<uint32_t>(::crc32(crc, bytes.data(), static_cast<uInt>(kPiece)));
        bytes = bytes.subspan(kPiece);
    }
    return static_cast<uint32_t>(::crc32(crc, bytes.data(), static_cast<uInt>(bytes.size())));
}

} // namespace base
