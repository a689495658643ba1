/*
 * Checks AES and DES encryption against known vectors, then padding, reuse of a cipher object and
 * refusal of bad input. Keys, vectors and plaintexts are built from hex text or from a repeatable
 * byte pattern. Some tests use the one-call functions, others create a cipher for one direction
 * and run several messages through it. Where the padding argument is omitted, PKCS #7 applies, so
 * tests that need exact blocks ask for no padding. Errors are told apart by code: wrong arguments
 * on one side, data that cannot be decrypted on the other.
 */
#include "platform/base/Cipher.h"

#include "platform/base/Base64.h"
#include "platform/base/Digest.h"

#include <gtest/gtest.h>

#include <string>

using base::Cipher;
using base::Data;
using Algorithm = Cipher::Algorithm;
using Padding = Cipher::Padding;

namespace {

// Reads two digits per byte, so "0f10" gives 15 and 16. An odd last digit is dropped, and a pair
// that does not begin with a hex digit makes std::stoi throw.
Data hex(std::string_view text) {
    Data out;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    return out;
}

// Gives repeatable bytes 3, 10, 17 and so on, wrapping at 256. A shorter sequence is a prefix of a
// longer one.
Data sequence(size_t length) {
    Data out(length);
    for (size_t i = 0; i < length; ++i)
        out[i] = static_cast<uint8_t>(i * 7 + 3);
    return out;
}

// The four plaintext blocks of the NIST SP 800-38A examples.
const char* const kNistPlain = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                               "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
// Two digits make a byte: 32 digits are the 16 bytes of an AES-128 key, 64 digits the 32 bytes of
// an AES-256 key. The IV has 16 bytes, one AES block.
const char* const kAes128Key = "2b7e151628aed2a6abf7158809cf4f3c";
const char* const kAes256Key = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const char* const kNistIv = "000102030405060708090a0b0c0d0e0f";

} // namespace

TEST(Cipher, UnpaddedKnownVectors) {
    struct Case {
        const char* name;
        Algorithm algorithm;
        const char* key;
        const char* iv;
        const char* plain;
        const char* cipher;
    };
    const Case kCases[] = {
        {"AES-256-ECB (F.1.5)", Algorithm::Aes256Ecb, kAes256Key, "", kNistPlain,
         "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
         "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7"},
        {"AES-128-CBC (F.2.1)", Algorithm::Aes128Cbc, kAes128Key, kNistIv, kNistPlain,
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
         "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
        {"AES-256-CBC (F.2.5)", Algorithm::Aes256Cbc, kAes256Key, kNistIv, kNistPlain,
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
         "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
        {"DES-ECB", Algorithm::DesEcb, "133457799bbcdff1", "", "0123456789abcdef", "85e813540f0ab405"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Padding is off because PKCS #7 would add a block that the expected texts do not have.
        auto encrypted = Cipher::encrypt(c.algorithm, hex(c.key), hex(c.iv), hex(c.plain), Padding::None);
        ASSERT_TRUE(encrypted.ok()) << encrypted.error();
        EXPECT_EQ(base::hexText(encrypted.value()), c.cipher);
        // Decrypts the expected text from the table and not the output above, so a mistake that
        // cancels out between the two directions cannot pass.
        auto decrypted = Cipher::decrypt(c.algorithm, hex(c.key), hex(c.iv), hex(c.cipher), Padding::None);
        ASSERT_TRUE(decrypted.ok()) << decrypted.error();
        EXPECT_EQ(base::hexText(decrypted.value()), c.plain);
    }
}

TEST(Cipher, Pkcs7PaddingAddsAWholeBlockAfterAFullOne) {
    // A full block gets a block of sixteen 0x10 bytes after it.
    auto padded = Cipher::encrypt(Algorithm::Aes256Ecb, hex(kAes256Key), {}, hex(std::string(kNistPlain, 32)));
    ASSERT_TRUE(padded.ok());
    // Encrypts the padding block by itself, without further padding. ECB treats each block
    // independently, so this must equal the second block of the padded message.
    auto padding = Cipher::encrypt(Algorithm::Aes256Ecb, hex(kAes256Key), {}, Data(16, 0x10), Padding::None);
    ASSERT_TRUE(padding.ok());
    // The first half is the known ciphertext of the first plaintext block, so both halves are
    // checked separately from the padded call.
    EXPECT_EQ(base::hexText(padded.value()), "f3eed1bdb5d2a03c064b5a7e3db181f8" + base::hexText(padding.value()));
}

TEST(Cipher, Pkcs7RoundTripsEveryLengthAroundABlock) {
    struct Case {
        const char* name;
        Algorithm algorithm;
        Data key;
        Data iv;
    };
    const Case kCases[] = {
        {"AES-256-ECB", Algorithm::Aes256Ecb, sequence(32), {}},
        {"AES-128-CBC", Algorithm::Aes128Cbc, sequence(16), sequence(16)},
        {"AES-256-CBC", Algorithm::Aes256Cbc, sequence(32), sequence(16)},
        {"DES-ECB", Algorithm::DesEcb, sequence(8), {}},
    };
    for (const auto& c : kCases) {
        // The block length depends on the algorithm, 8 bytes for DES and 16 for AES, so the
        // lengths tried below move with it.
        const size_t block = Cipher::blockLength(c.algorithm);
        for (size_t length : {size_t{0}, size_t{1}, block - 1, block, block + 1}) {
            SCOPED_TRACE(std::string(c.name) + " length " + std::to_string(length));
            Data plain = sequence(length);
            auto encrypted = Cipher::encrypt(c.algorithm, c.key, c.iv, plain);
            ASSERT_TRUE(encrypted.ok()) << encrypted.error();
            // Padding adds at least one byte, so the size goes up to the next multiple even from a
            // full block. With 16-byte blocks, 15 bytes give 16, while 16 and 17 bytes both give
            // 32. An empty message gives one block.
            EXPECT_EQ(encrypted.value().size(), (length / block + 1) * block);
            auto decrypted = Cipher::decrypt(c.algorithm, c.key, c.iv, encrypted.value());
            ASSERT_TRUE(decrypted.ok()) << decrypted.error();
            EXPECT_EQ(decrypted.value(), plain);
        }
    }
}

TEST(Cipher, DesDecryptsABase64Text) {
    // Key = the first 8 bytes of a 32-hex-digit setting, as the share key is used.
    const std::string setting = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
    // The characters themselves are the key bytes. Decoding the eight digits as hex would give
    // four bytes, too few for a DES key.
    Data key(setting.begin(), setting.begin() + 8);
    const std::string message = "apiKey-value";
    // The message has 12 bytes, one and a half DES blocks, so the padding also has to come off
    // correctly.
    auto encrypted = Cipher::encrypt(Algorithm::DesEcb, key, {}, Data(message.begin(), message.end()));
    ASSERT_TRUE(encrypted.ok());
    auto decrypted =
        Cipher::decrypt(Algorithm::DesEcb, key, {}, base::base64Decode(base::base64Encode(encrypted.value())));
    ASSERT_TRUE(decrypted.ok());
    EXPECT_EQ(std::string(decrypted.value().begin(), decrypted.value().end()), message);
}

TEST(Cipher, ReusedCipherStartsEveryMessageAfresh) {
    auto cipher = Cipher::create(Algorithm::Aes128Cbc, Cipher::Direction::Encrypt, hex(kAes128Key), hex(kNistIv));
    ASSERT_TRUE(cipher.ok());
    auto first = cipher.value().run(hex(kNistPlain));
    // CBC mixes each block with the ciphertext before it. If the object did not go back to its IV
    // between runs, this message would continue from the last block of the first one and come out
    // different.
    auto second = cipher.value().run(hex(kNistPlain));
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(first.value(), second.value());
    // Equal results could both be wrong, so the first block is also held against the known vector.
    // The comparison stops there because this cipher pads and its output is one block longer than
    // the vector.
    EXPECT_EQ(base::hexText(std::span(first.value()).first(16)), "7649abac8119b246cee98e9b12e9197d");
}

TEST(Cipher, ReusedCipherKeepsItsPaddingForEveryMessage) {
    for (Padding padding : {Padding::None, Padding::Pkcs7}) {
        SCOPED_TRACE(padding == Padding::None ? "unpadded" : "PKCS #7");
        auto encrypt = Cipher::create(Algorithm::Aes256Ecb, Cipher::Direction::Encrypt, hex(kAes256Key), {}, padding);
        auto decrypt = Cipher::create(Algorithm::Aes256Ecb, Cipher::Direction::Decrypt, hex(kAes256Key), {}, padding);
        ASSERT_TRUE(encrypt.ok());
        ASSERT_TRUE(decrypt.ok());
        const Data plain = hex(kNistPlain);
        // Starting a new message must not bring back a default padding setting. The first run
        // could not show that, so the same two objects handle three messages.
        for (int message = 0; message < 3; ++message) {
            auto sealed = encrypt.value().run(plain);
            ASSERT_TRUE(sealed.ok());
            // The 64 plaintext bytes stay 64 without padding and become 80 with it, because they
            // already fill whole blocks.
            EXPECT_EQ(sealed.value().size(), plain.size() + (padding == Padding::None ? 0 : 16));
            auto opened = decrypt.value().run(sealed.value());
            ASSERT_TRUE(opened.ok());
            EXPECT_EQ(opened.value(), plain);
        }
    }
}

TEST(Cipher, AppendingKeepsWhatWasThereAndAFailureAddsNothing) {
    auto encrypt = Cipher::create(Algorithm::Aes256Ecb, Cipher::Direction::Encrypt, hex(kAes256Key));
    auto decrypt = Cipher::create(Algorithm::Aes256Ecb, Cipher::Direction::Decrypt, hex(kAes256Key));
    ASSERT_TRUE(encrypt.ok());
    ASSERT_TRUE(decrypt.ok());
    const Data plain = hex(kNistPlain);
    Data packet{0x80, 1, 2};
    auto appended = encrypt.value().runAppending(plain, packet);
    ASSERT_TRUE(appended.ok());
    // The returned number counts what was added, 64 + 16 = 80, and not the 83 bytes the packet now
    // holds.
    EXPECT_EQ(appended.value(), plain.size() + 16);
    EXPECT_EQ(Data(packet.begin(), packet.begin() + 3), (Data{0x80, 1, 2}));
    EXPECT_EQ(Data(packet.begin() + 3, packet.end()), encrypt.value().run(plain).value());

    Data opened{9};
    // The span skips the three leading bytes and takes 17, one more than a block. The first block
    // could be decrypted before the failure shows, so the output has to be restored or left
    // untouched until success.
    EXPECT_FALSE(decrypt.value().runAppending(std::span(packet).subspan(3, 17), opened).ok());
    EXPECT_EQ(opened, Data{9});
}

TEST(Cipher, RefusesWrongArguments) {
    struct Case {
        const char* name;
        Algorithm algorithm;
        Data key;
        Data iv;
        Data plain;
        Padding padding;
    };
    // Each row breaks one rule and keeps the rest valid, so the refusal has a single cause. An IV
    // given to ECB is an error rather than being ignored, and so is a partial block when padding
    // is off.
    const Case kCases[] = {
        {"AES-256 with a 16-byte key", Algorithm::Aes256Ecb, sequence(16), {}, sequence(16), Padding::Pkcs7},
        {"DES with a 16-byte key", Algorithm::DesEcb, sequence(16), {}, sequence(8), Padding::Pkcs7},
        {"CBC without IV", Algorithm::Aes128Cbc, sequence(16), {}, sequence(16), Padding::Pkcs7},
        {"CBC with a short IV", Algorithm::Aes128Cbc, sequence(16), sequence(8), sequence(16), Padding::Pkcs7},
        {"ECB with an IV", Algorithm::Aes256Ecb, sequence(32), sequence(16), sequence(16), Padding::Pkcs7},
        {"unpadded partial block", Algorithm::Aes256Ecb, sequence(32), {}, sequence(15), Padding::None},
        {"unpadded DES partial block", Algorithm::DesEcb, sequence(8), {}, sequence(12), Padding::None},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto result = Cipher::encrypt(c.algorithm, c.key, c.iv, c.plain, c.padding);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code(), base::Error::kInvalidArgument);
    }
}

TEST(Cipher, RefusesWrongPaddingOnDecrypt) {
    const Data key = sequence(32);
    // Encrypts without padding, so the chosen last bytes end up inside a ciphertext of valid
    // length. Decrypting it with padding on then has to judge exactly those bytes.
    auto encryptRaw = [&](Data block) {
        return Cipher::encrypt(Algorithm::Aes256Ecb, key, {}, block, Padding::None).ensureOk();
    };
    Data zeroPad = sequence(16);
    zeroPad[15] = 0x00;
    Data tooLong = sequence(16);
    // 0x11 is 17, one more than the block length, so no block could hold that much padding.
    tooLong[15] = 0x11;
    Data mixed(16, 0x04);
    // The last byte announces four padding bytes, at positions 12 to 15, and position 13 differs.
    // Looking at the last byte alone would accept this block.
    mixed[13] = 0x05;
    struct Case {
        const char* name;
        Data cipher;
    };
    // The last two rows fail on length: padded ciphertext is a whole number of blocks and has at
    // least one, even for an empty message.
    const Case kCases[] = {
        {"pad byte zero", encryptRaw(zeroPad)},
        {"pad byte above the block length", encryptRaw(tooLong)},
        {"pad bytes that differ", encryptRaw(mixed)},
        {"partial block", Data(15, 0x42)},
        {"empty", Data()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto result = Cipher::decrypt(Algorithm::Aes256Ecb, key, {}, c.cipher);
        ASSERT_FALSE(result.ok());
        // The key and the call are valid here, so the error names the data as corrupt, unlike the
        // invalid-argument code in the test above.
        EXPECT_EQ(result.error().code(), base::Error::kCorrupt);
    }
}
