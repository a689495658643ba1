/*
 * Checks Base64 encoding against published vectors and over all byte values, and checks that
 * decoding ignores whatever is not part of the alphabet.
 */
#include "platform/base/Base64.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <string>

using base::Data;
using zqtest::text;

TEST(Base64, EncodesRfc4648Vectors) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    // The lengths cover each remainder modulo three: one left-over byte gives two padding signs,
    // two give one, none gives none.
    const Case kCases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(base::base64Encode(std::string_view(c.plain)), c.encoded);
        EXPECT_EQ(text(base::base64Decode(std::string_view(c.encoded))), c.plain);
    }
}

TEST(Base64, EveryByteValueRoundTripsOnOneLine) {
    Data all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<uint8_t>(i));
    std::string encoded = base::base64Encode(all);
    // 256 bytes make 85 groups of three and one left-over byte, so 86 groups of four characters:
    // 344.
    EXPECT_EQ(encoded.size(), 344u);
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    EXPECT_NE(encoded.find('+'), std::string::npos);
    EXPECT_NE(encoded.find('/'), std::string::npos);
    EXPECT_EQ(base::base64Decode(encoded), all);
}

TEST(Base64, DecodingSkipsEverythingOutsideTheAlphabet) {
    struct Case {
        const char* name;
        const char* encoded;
        const char* plain;
    };
    // Padding does not end the input, and the URL-style signs - and _ are skipped rather than
    // translated. A single left-over character carries six bits, too few for a byte, so it adds
    // nothing.
    const Case kCases[] = {
        {"line break", "SGVs\nbG8=", "Hello"},
        {"missing padding", "SGVsbG8", "Hello"},
        {"blanks everywhere", "S G V s b G 8 =", "Hello"},
        {"crlf line breaks", "SGVs\r\nbG8=\r\n", "Hello"},
        {"padding inside", "SGVs=bG8", "Hello"},
        {"stray characters", "@@Zm9v!!-_", "foo"},
        {"one trailing character adds nothing", "Zm9v=Q", "foo"},
        {"only padding", "====", ""},
        {"only white space", " \t\r\n", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(base::base64Decode(std::string_view(c.encoded))), c.plain);
    }
}
