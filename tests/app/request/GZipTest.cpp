/*
 * Checks that GZip compresses to a gzip stream and inflates both forms it accepts: a gzip stream,
 * and a zlib stream behind a four-byte length. Damaged input, or input whose declared length is
 * wrong or too large, must give no value instead of partial data. The inputs are built with the
 * base library's compressors and then cut or altered.
 */
#include "app/request/GZip.h"

#include "platform/base/Compression.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using zqtest::bytes;

namespace {

// Writes the length with the highest byte first, as each cast keeps only the low eight bits: 5
// becomes 00 00 00 05 and 2^30 becomes 40 00 00 00.
base::Data prefixed(uint32_t declared, const base::Data& zlibStream) {
    base::Data out{static_cast<uint8_t>(declared >> 24), static_cast<uint8_t>(declared >> 16),
                   static_cast<uint8_t>(declared >> 8), static_cast<uint8_t>(declared)};
    out.insert(out.end(), zlibStream.begin(), zlibStream.end());
    return out;
}

} // namespace

TEST(GZip, CompressesToAStreamThatInflatesBack) {
    const auto text = bytes(std::string(5000, 'z') + "泽夸");
    auto compressed = GZip::compressGZip(text);
    ASSERT_TRUE(compressed);
    ASSERT_GE(compressed->size(), 2u);
    // 1F 8B is the mark that opens every gzip stream.
    EXPECT_EQ((*compressed)[0], 0x1F);
    EXPECT_EQ((*compressed)[1], 0x8B);
    EXPECT_EQ(GZip::decompressGZip(*compressed), text);
    // Empty input gives no value, not a stream of zero length.
    EXPECT_FALSE(GZip::compressGZip(base::Data{}));
}

TEST(GZip, DecompressesBothFormsAndRefusesDamage) {
    // The text is five bytes long, so 5 is the only prefix that fits this stream.
    const auto five = base::zlibCompress(bytes("hello")).value();
    auto gzip = base::gzipCompress(bytes("hello")).value();
    auto truncatedGzip = gzip;
    // Cuts off the last four bytes of the gzip trailer, which hold the length of the original
    // text.
    truncatedGzip.resize(gzip.size() - 4);
    auto truncatedZlib = five;
    // A zlib stream ends in a four-byte checksum, so the compressed data stays whole here and only
    // the checksum is cut short.
    truncatedZlib.resize(five.size() - 3);
    struct Case {
        const char* name;
        base::Data input;
        std::optional<std::string> inflated;
    };
    // The declared length must match exactly, so 4 and 6 are refused where 5 passes. The cap is
    // tested one above its limit. Setting the first byte to 0x40 turns a good prefix of 5 into
    // 2^30 + 5.
    const Case kCases[] = {
        {"gzip stream", gzip, "hello"},
        {"length-prefixed zlib stream", prefixed(5, five), "hello"},
        {"empty input", {}, std::nullopt},
        {"declared length of 2^30", prefixed(uint32_t{1} << 30, five), std::nullopt},
        {"first byte 0x40",
         [&] {
             auto data = prefixed(5, five);
             data[0] = 0x40;
             return data;
         }(),
         std::nullopt},
        {"declared length above the cap", prefixed(GZip::kMaxInflatedLength + 1, five), std::nullopt},
        {"stream shorter than declared", prefixed(6, five), std::nullopt},
        {"stream longer than declared", prefixed(4, five), std::nullopt},
        {"truncated zlib stream", prefixed(5, truncatedZlib), std::nullopt},
        {"truncated gzip stream", truncatedGzip, std::nullopt},
        {"gzip magic alone", base::Data{0x1F, 0x8B}, std::nullopt},
        {"three bytes that are no gzip", base::Data{0x00, 0x00, 0x05}, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto inflated = GZip::decompressGZip(c.input);
        // A case without expected text is a refusal, and the loop moves on before either value is
        // read.
        if (!c.inflated) {
            EXPECT_FALSE(inflated);
            continue;
        }
        ASSERT_TRUE(inflated);
        EXPECT_EQ(std::string(inflated->begin(), inflated->end()), *c.inflated);
    }
}
