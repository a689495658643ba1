/*
 * Checks that gzip and zlib streams survive a round trip, that damaged or oversized ones are
 * refused, and that a four-byte length prefix works as a second container form. Good streams come
 * from the compressors themselves; the bad ones are then made by cutting, flipping or extending
 * those bytes. Setup steps unwrap their result with ensureOk, while the step under test keeps its
 * result so that failure can be examined.
 */
#include "platform/base/Compression.h"

#include "platform/base/Random.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using base::Data;
using zqtest::bytes;

namespace {

// Cycles through a 19-character phrase, so the index stops at 18 and the literal's ending zero is
// never copied; byte 19 is 'f' again. The result compresses very well and is the same on each run.
Data repeated(size_t length) {
    Data out(length);
    for (size_t i = 0; i < length; ++i)
        out[i] = static_cast<uint8_t>("forum thread reply "[i % 19]);
    return out;
}

// The first argument is a copy, so concat(gzip, gzip) appends the untouched original to the copy
// instead of inserting a buffer into itself.
Data concat(Data a, const Data& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(Compression, GzipRoundTrips) {
    struct Case {
        const char* name;
        Data plain;
    };
    const Case kCases[] = {
        {"one byte", Data{0x42}},
        {"short text", bytes("hello, gzip")},
        {"repetitive 300 KB", repeated(300 * 1024)},
        {"random 200 KB", base::randomBytes(200 * 1024)}, // grows past the first output chunk
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto packed = base::gzipCompress(c.plain);
        ASSERT_TRUE(packed.ok()) << packed.error();
        auto unpacked = base::gzipDecompress(packed.value());
        ASSERT_TRUE(unpacked.ok()) << unpacked.error();
        EXPECT_EQ(unpacked.value(), c.plain);
    }
}

TEST(Compression, GzipHeaderSaysDeflateAtBestCompression) {
    Data packed = base::gzipCompress(repeated(4096)).ensureOk();
    // 18 bytes are the 10-byte header plus the 8-byte trailer; the assertion also guards the fixed
    // indexes below.
    ASSERT_GE(packed.size(), 18u);
    EXPECT_EQ(packed[0], 0x1F);
    EXPECT_EQ(packed[1], 0x8B);
    EXPECT_EQ(packed[2], 8); // deflate
    EXPECT_EQ(packed[8], 2); // extra flags: maximum compression (level 9)
    EXPECT_LT(packed.size(), 200u);
}

// Empty input is an error, not a valid stream with an empty body, so a caller with possibly empty
// data has to handle that case itself.
TEST(Compression, GzipOfNothingFails) {
    EXPECT_FALSE(base::gzipCompress(Data()).ok());
}

TEST(Compression, RefusesDamagedStreams) {
    const Data plain = repeated(10000);
    const Data gzip = base::gzipCompress(plain).ensureOk();
    const Data zlib = base::zlibCompress(plain).ensureOk();
    Data flipped = gzip;
    // XOR with a non-zero mask is certain to change the byte, here four of its bits, in the middle
    // of the compressed body.
    flipped[flipped.size() / 2] ^= 0x55;
    Data badChecksum = gzip;
    // The trailer holds the checksum at size-8 to size-5 and the length at size-4 to size-1.
    // Leaving the length intact makes the checksum the sole reason for refusal.
    badChecksum[badChecksum.size() - 6] ^= 0x01; // inside the CRC-32 of the trailer
    struct Case {
        const char* name;
        Data input;
        bool gzipForm;
    };
    // Cutting 5 bytes from gzip removes the length and one checksum byte; cutting 3 from zlib
    // leaves one byte of its four-byte checksum. The gzip format permits several members in a row,
    // but this reader takes exactly one.
    const Case kCases[] = {
        {"empty", Data(), true},
        {"truncated gzip", Data(gzip.begin(), gzip.end() - 5), true},
        {"gzip header only", Data(gzip.begin(), gzip.begin() + 10), true},
        {"corrupt gzip", flipped, true},
        {"wrong checksum", badChecksum, true},
        {"two gzip members", concat(gzip, gzip), true},
        {"bytes after the gzip stream", concat(gzip, Data{0}), true},
        {"zlib stream read as gzip", zlib, true},
        {"plain text read as gzip", bytes("not compressed at all"), true},
        {"gzip stream read as zlib", gzip, false},
        {"truncated zlib", Data(zlib.begin(), zlib.end() - 3), false},
        {"bytes after the zlib stream", concat(zlib, Data{1, 2}), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto result = c.gzipForm ? base::gzipDecompress(c.input) : base::inflateZlib(c.input);
        EXPECT_FALSE(result.ok());
    }
    // The intact zlib stream must still inflate, which shows that the refusals above come from the
    // changes made to the input.
    EXPECT_EQ(base::inflateZlib(zlib).ensureOk(), plain);
}

TEST(Compression, InflatingStopsAtTheSizeBound) {
    const Data plain(1 << 20, 0);
    const Data gzip = base::gzipCompress(plain).ensureOk();
    EXPECT_LT(gzip.size(), 2048u);
    // The bound is inclusive: 1048576 bytes pass with a limit of 1048576 and fail with 1048575.
    EXPECT_EQ(base::gzipDecompress(gzip, plain.size()).ensureOk(), plain);
    auto over = base::gzipDecompress(gzip, plain.size() - 1);
    ASSERT_FALSE(over.ok());
    // Exceeding the bound carries the same code as damage, so the code alone does not tell a
    // caller which of the two happened.
    EXPECT_EQ(over.error().code(), base::Error::kCorrupt);
    EXPECT_FALSE(base::inflateZlib(base::zlibCompress(plain).ensureOk(), 1000).ok());
}

TEST(Compression, AGzipTrailerThatMisstatesTheSizeIsDamage) {
    const Data plain = repeated(5000);
    for (uint32_t claimed : {0u, 4999u, 5001u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(claimed);
        Data gzip = base::gzipCompress(plain).ensureOk();
        // The length is stored lowest byte first: 4999 is 0x1387 and is written as 87 13 00 00.
        for (int i = 0; i < 4; ++i)
            gzip[gzip.size() - 4 + i] = static_cast<uint8_t>(claimed >> (8 * i));
        auto unpacked = base::gzipDecompress(gzip);
        ASSERT_FALSE(unpacked.ok());
        EXPECT_EQ(unpacked.error().code(), base::Error::kCorrupt);
    }
}

TEST(Compression, LengthPrefixedForm) {
    const Data stream = base::zlibCompress(bytes("hello")).ensureOk();
    auto prefixed = [&](std::initializer_list<uint8_t> prefix) {
        return concat(Data(prefix), stream);
    };
    struct Case {
        const char* name;
        Data input;
        std::optional<std::string> expected;
    };
    // The prefix is read highest byte first, so 0, 0, 0, 5 means the five bytes of "hello". 0x40,
    // 0, 0, 5 means 2^30 + 5 and is refused, as is a prefix of 4 in front of five bytes of
    // content.
    const Case kCases[] = {
        {"exact length", prefixed({0, 0, 0, 5}), "hello"},
        {"length of 2^30 or more", prefixed({0x40, 0, 0, 5}), std::nullopt},
        {"length shorter than the content", prefixed({0, 0, 0, 4}), std::nullopt},
        {"prefix without a stream", Data{0, 0, 0, 5}, std::nullopt},
        {"damaged stream", concat(Data{0, 0, 0, 5}, Data(stream.begin(), stream.end() - 2)), std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto result = base::decompressGzipOrLengthPrefixed(c.input);
        ASSERT_EQ(result.ok(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(result.value(), bytes(*c.expected));
        }
    }
}

TEST(Compression, EitherFormIsRecognisedByItsFirstBytes) {
    const Data plain = repeated(5000);
    const Data prefixed = base::compressLengthPrefixed(plain).ensureOk();
    // 5000 is 0x1388, which gives the prefix 00 00 13 88.
    EXPECT_EQ(Data(prefixed.begin(), prefixed.begin() + 4), (Data{0, 0, 0x13, 0x88}));
    EXPECT_EQ(base::decompressGzipOrLengthPrefixed(prefixed).ensureOk(), plain);
    EXPECT_EQ(base::decompressGzipOrLengthPrefixed(base::gzipCompress(plain).ensureOk()).ensureOk(), plain);
    // Fewer than four bytes can only be a (broken) gzip stream.
    EXPECT_FALSE(base::decompressGzipOrLengthPrefixed(Data{0, 0, 0}).ok());
    EXPECT_FALSE(base::decompressGzipOrLengthPrefixed(prefixed, 4999).ok());
}
