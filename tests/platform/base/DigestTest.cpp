/*
 * Compares MD5, SHA-1, SHA-256, HMAC, CRC-32 and PBKDF2 results with known values, mostly as hex
 * so that a mismatch is readable. Where an operation takes both text and bytes, the same input
 * goes through the two overloads and must give one answer. Further tests check relations between
 * results: a checksum continued over pieces, and a longer derived key that begins with the shorter
 * one.
 */
#include "platform/base/Digest.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

using base::Data;
using base::DigestKind;
using zqtest::bytes;

TEST(Digest, KnownVectors) {
    struct Case {
        const char* name;
        DigestKind kind;
        // A std::string carries its length, so the input built with an explicit 3 keeps its zero
        // byte; a plain C string would end after "a".
        std::string input;
        const char* hex;
    };
    const Case kCases[] = {
        {"md5 empty", DigestKind::Md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"md5 fox", DigestKind::Md5, "The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"md5 embedded zero", DigestKind::Md5, std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
        {"sha1 abc", DigestKind::Sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"sha256 abc", DigestKind::Sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::hexText(base::digest(c.kind, std::string_view(c.input))), c.hex);
        EXPECT_EQ(base::hexText(base::digest(c.kind, bytes(c.input))), c.hex);
    }
}

TEST(Digest, Crc32GoesOnOverPieces) {
    const std::string text = "123456789";
    // The span is a view into text, which therefore has to outlive it. Inside this test the local
    // name also hides the bytes helper used elsewhere.
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_EQ(base::crc32(bytes), 0xCBF43926u); // the check value of CRC-32
    // The second argument is the checksum so far. The inner call covers "1234" and the outer one
    // goes on with "56789"; the pieces must be given in order to match the whole.
    EXPECT_EQ(base::crc32(bytes.subspan(4), base::crc32(bytes.first(4))), 0xCBF43926u);
    // An empty piece changes nothing, wherever it comes.
    EXPECT_EQ(base::crc32({}, base::crc32(bytes)), 0xCBF43926u);
    // No data and no earlier checksum give zero.
    EXPECT_EQ(base::crc32({}), 0u);
}

TEST(Digest, Md5TextsDifferOnlyInCase) {
    const std::string fox = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(base::md5Hex(fox), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(base::md5HexUpper(fox), "9E107D9D372BB6826BD81D3542A419D6");
    EXPECT_EQ(base::md5HexUpper(bytes(fox)), base::md5HexUpper(fox));
    // The raw digest has 16 bytes, half the 32 characters of its hex text.
    EXPECT_EQ(base::md5(fox).size(), 16u);
}

TEST(Digest, HmacKnownVectors) {
    struct Case {
        const char* name;
        DigestKind kind;
        std::string key;
        std::string data;
        const char* hex;
    };
    // The keys are raw bytes of value 0x0b, not text. Their lengths are part of the vectors: 16
    // for MD5, and 20 for both SHA-1 and SHA-256.
    const std::string key16(16, '\x0b');
    const std::string key20(20, '\x0b');
    const std::string jefe = "Jefe";
    const std::string want = "what do ya want for nothing?";
    const Case kCases[] = {
        {"md5 case 1", DigestKind::Md5, key16, "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {"md5 case 2", DigestKind::Md5, jefe, want, "750c783e6ab0b503eaa86e310a5db738"},
        {"sha1 case 1", DigestKind::Sha1, key20, "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"sha1 case 2", DigestKind::Sha1, jefe, want, "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {"sha256 case 1", DigestKind::Sha256, key20, "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"sha256 case 2", DigestKind::Sha256, jefe, want,
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The key comes before the data; swapping two arguments of the same type would still
        // compile and give another result.
        EXPECT_EQ(base::hexText(base::hmac(c.kind, std::string_view(c.key), std::string_view(c.data))), c.hex);
        EXPECT_EQ(base::hexText(base::hmac(c.kind, bytes(c.key), bytes(c.data))), c.hex);
    }
}

TEST(Digest, Pbkdf2HmacSha1KnownVectors) {
    struct Case {
        const char* name;
        std::string password;
        std::string salt;
        int iterations;
        size_t length;
        const char* hex;
    };
    // SHA-1 yields blocks of 20 bytes, so a length of 25 takes one full block and the first 5
    // bytes of a second. The shorter rows never reach that second block.
    const Case kCases[] = {
        {"one iteration", "password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"two iterations", "password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"4096 iterations", "password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"two blocks", "passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto key = base::pbkdf2HmacSha1(bytes(c.password), bytes(c.salt), c.iterations, c.length);
        // Stops here on failure, since value() below needs a successful result.
        ASSERT_TRUE(key.ok());
        EXPECT_EQ(base::hexText(key.value()), c.hex);
    }
}

TEST(Digest, Pbkdf2LongerOutputExtendsTheShorterOne) {
    // A 32-byte key (AES-256) starts with the 20 bytes of the shorter run.
    auto key = base::pbkdf2HmacSha1(bytes("password"), bytes("salt"), 2, 32);
    ASSERT_TRUE(key.ok());
    // 32 bytes are the first block of 20 plus 12 bytes of the second.
    ASSERT_EQ(key.value().size(), 32u);
    // The expected text is that of the "two iterations" row above; the prefix matches because
    // password, salt and iteration count are the same.
    EXPECT_EQ(base::hexText(std::span(key.value()).first(20)), "ea600e44311f192490414fa62d3027f05da0c066");
}

// Zero iterations and zero length are reported as errors, so no caller receives an empty or
// underived key as a success.
TEST(Digest, Pbkdf2RefusesEmptyWork) {
    EXPECT_FALSE(base::pbkdf2HmacSha1(bytes("password"), bytes("salt"), 0, 32).ok());
    EXPECT_FALSE(base::pbkdf2HmacSha1(bytes("password"), bytes("salt"), 1, 0).ok());
}
