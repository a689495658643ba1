/*
 * Checks that encoded files decode to the right pixels, size and orientation, and that broken ones
 * are turned down. The helpers build files in memory, by encoding bitmaps or by writing header
 * bytes by hand, and the tests pass them to the one-shot ImageDecoder, the IncrementalImageDecoder
 * or both. The two differ on unfinished data: the one-shot decoder wants the whole file, while the
 * incremental one shows what has arrived so far. An incremental decoder gets its bytes through
 * append(), can be asked for a picture at any point, and is told by finish() that no more will
 * come.
 */
#include "../ImageFixtures.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/image/IncrementalImageDecoder.h"

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <string>

using ui::Bitmap;
using ui::ImageDecoder;
using ui::ImageEncoder;
using ui::ImageFormat;

namespace {

// The encoded fixtures come from the project's own encoder, so a fault there can also show up as a
// failing decode test.
base::Data encodePng(const Bitmap& bitmap) {
    return ImageEncoder::png(bitmap).ensureOk();
}
base::Data encodeJpeg(const Bitmap& bitmap, double quality = 0.9) {
    return ImageEncoder::jpeg(bitmap, quality).ensureOk();
}

// A bitmap with distinct opaque quarters and one half-transparent pixel.
Bitmap quarters() {
    auto bitmap = Bitmap::create(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            static constexpr uint32_t kColors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
            // Integer division picks the quarter: (6, 1) gives 0 · 2 + 1, green, and (1, 6) gives
            // 1 · 2 + 0, blue.
            bitmap->setArgb(x, y, kColors[(y / 4) * 2 + x / 4]);
        }
    }
    // Has to follow the loop, which would otherwise paint this pixel opaque red.
    bitmap->setArgb(0, 0, 0x80FF0000);
    return std::move(*bitmap);
}

// Returns the largest difference found in any one channel, so a tolerance limits each channel by
// itself and not their sum. The casts to int matter: unsigned bytes widened to 32 bits would wrap
// around when the second is larger.
int channelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
    return worst;
}

// PNG stores its integers with the highest byte first: 13 is written as 0, 0, 0, 13.
void appendBigEndian(base::Data& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// A PNG signature and a valid IHDR chunk claiming the given size, no pixels.
base::Data pngHeaderClaiming(uint32_t width, uint32_t height) {
    base::Data out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Type and data are gathered apart from the length because the checksum covers those two but
    // not the length.
    base::Data chunk{'I', 'H', 'D', 'R'};
    appendBigEndian(chunk, width);
    appendBigEndian(chunk, height);
    // Eight bits per sample, colour type 6 for RGBA, then the default compression and filter
    // methods and no interlacing.
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    // The length counts the data alone: 4 + 4 + 5 bytes, without the four of the type.
    appendBigEndian(out, 13);
    out.insert(out.end(), chunk.begin(), chunk.end());
    appendBigEndian(out, static_cast<uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
    return out;
}

// A JPEG whose frame header is rewritten to claim the given size.
base::Data jpegClaiming(uint16_t width, uint16_t height) {
    base::Data bytes = encodeJpeg(zqtest::solidBitmap(8, 8, 0xFF808080));
    // The bound keeps the furthest byte written, i + 8, inside the file.
    for (size_t i = 0; i + 8 < bytes.size(); ++i) {
        // FF C0 starts a baseline frame header. Two length bytes and one for the precision follow,
        // so the height is at offset 5 and the width after it at 7, both with the high byte first.
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = static_cast<uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<uint8_t>(height);
            bytes[i + 7] = static_cast<uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return bytes;
}

// An Exif block carrying only the orientation tag, put right after the
// start-of-image marker.
base::Data withExifOrientation(base::Data jpeg, uint16_t orientation) {
    // After the Exif mark comes a big-endian TIFF header whose offset, 8, points at the first
    // directory. That holds one entry: tag 0x0112, the orientation, as a single 16-bit value.
    base::Data exif{'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1};
    // A 16-bit value fills the front of the entry's four-byte field, so the two zeros pad it. The
    // four zeros after that say no other directory follows.
    exif.insert(exif.end(), {static_cast<uint8_t>(orientation >> 8), static_cast<uint8_t>(orientation), 0, 0});
    exif.insert(exif.end(), {0, 0, 0, 0});
    // The segment length includes its own two bytes: 32 bytes of Exif make 34, which fits in the
    // low byte alone.
    base::Data segment{0xFF, 0xE1, 0, static_cast<uint8_t>(exif.size() + 2)};
    segment.insert(segment.end(), exif.begin(), exif.end());
    // The first two bytes are the start-of-image marker, which must stay in front. The file was
    // passed by value, so the caller's copy stays as it was.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

} // namespace

TEST(ImageDecoder, SniffsFormatsBySignature) {
    struct Case {
        const char* name;
        base::Data bytes;
        ImageFormat format;
    };
    const Case kCases[] = {
        {"png", encodePng(quarters()), ImageFormat::png},
        {"jpeg", encodeJpeg(quarters()), ImageFormat::jpeg},
        {"gif", zqtest::makeGif(2, 2, {zqtest::gifFrame(0, 0, 2, 2, 1)}), ImageFormat::gif},
        {"webp", zqtest::makeWebp(quarters()), ImageFormat::webp},
        {"text", {'h', 'e', 'l', 'l', 'o'}, ImageFormat::unknown},
        {"empty", {}, ImageFormat::unknown},
        {"riff without webp", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, ImageFormat::unknown},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageDecoder::sniff(c.bytes), c.format);
        // A known signature must also lead to a readable header; for an unknown one the decoder
        // must return null.
        if (c.format != ImageFormat::unknown)
            EXPECT_EQ(ImageDecoder::info(c.bytes)->format, c.format);
        else
            EXPECT_EQ(ImageDecoder::decode(c.bytes), nullptr);
    }
}

TEST(ImageDecoder, StillFormatsRoundTrip) {
    const Bitmap source = quarters();
    struct Case {
        const char* name;
        base::Data bytes;
        int tolerance; // JPEG is lossy and has no alpha
        bool keepsAlpha;
    };
    const Case kCases[] = {
        {"png", encodePng(source), 1, true},
        {"webp", zqtest::makeWebp(source), 1, true},
        {"jpeg", encodeJpeg(source, 1.0), 12, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The second argument is the scale: 8 pixels at scale 2 measure 4 points, while
        // pixelWidth() still reports 8.
        auto image = ImageDecoder::decode(c.bytes, 2);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixelWidth(), 8);
        EXPECT_EQ(image->size(), (ui::Size{4, 4}));
        EXPECT_FALSE(image->isAnimated());
        // One pixel from each quarter: green, blue, white and red.
        for (auto [x, y] : {std::pair{6, 1}, {1, 6}, {6, 6}, {2, 2}})
            EXPECT_LE(channelDistance(image->bitmap().argb(x, y), source.argb(x, y)), c.tolerance) << x << "," << y;
        if (c.keepsAlpha) {
            // The half-transparent pixel gets a wider tolerance, because dividing by its alpha
            // enlarges rounding errors in the stored colour.
            EXPECT_LE(channelDistance(image->bitmap().argb(0, 0), 0x80FF0000), 2);
        }
    }
}

// Grey, grey with alpha, RGB and 16-bit files all come out as 8-bit RGBA.
TEST(ImageDecoder, PngSampleLayoutsAreExpanded) {
    struct Case {
        const char* name;
        png_uint_32 format;
        std::vector<uint16_t> samples; // one pixel
        uint32_t argb;
    };
    const Case kCases[] = {
        {"grey", PNG_FORMAT_GRAY, {0x80}, 0xFF808080},
        {"grey and alpha", PNG_FORMAT_GA, {0xFF, 0xFF}, 0xFFFFFFFF},
        {"rgb", PNG_FORMAT_RGB, {0x10, 0x20, 0x30}, 0xFF102030},
        {"16-bit rgba", PNG_FORMAT_LINEAR_RGB_ALPHA, {0, 0, 0xFFFF, 0xFFFF}, 0xFF0000FF},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 1;
        image.height = 1;
        image.format = c.format;
        // libpng reads one byte per sample for the plain formats and two for the linear ones, so
        // the samples are kept in both widths and the format flag picks the buffer.
        std::vector<uint8_t> bytes8(c.samples.begin(), c.samples.end());
        const void* pixels = (c.format & PNG_FORMAT_FLAG_LINEAR) ? static_cast<const void*>(c.samples.data())
                                                                 : static_cast<const void*>(bytes8.data());
        png_alloc_size_t size = 0;
        // With no buffer the call only reports the size needed; the second call then writes the
        // file into a buffer of that size.
        ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr));
        base::Data file(size);
        ASSERT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, pixels, 0, nullptr));
        auto decoded = ImageDecoder::decode(file);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->bitmap().argb(0, 0), c.argb);
    }
}

TEST(ImageDecoder, JpegOrientationComesFromExif) {
    struct Case {
        uint16_t exif;
        ui::ImageOrientation orientation;
        ui::Size size;
    };
    // Values 5 to 8 turn the picture on its side, so a stored 8 × 4 is reported as 4 × 8. The
    // standard defines 1 to 8; the 9 stands for a bad value and falls back to up.
    const Case kCases[] = {
        {1, ui::ImageOrientation::up, {8, 4}},           {3, ui::ImageOrientation::down, {8, 4}},
        {6, ui::ImageOrientation::right, {4, 8}},        {8, ui::ImageOrientation::left, {4, 8}},
        {5, ui::ImageOrientation::leftMirrored, {4, 8}}, {9, ui::ImageOrientation::up, {8, 4}},
    };
    const base::Data plain = encodeJpeg(zqtest::solidBitmap(8, 4, 0xFF336699));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.exif);
        auto image = ImageDecoder::decode(withExifOrientation(plain, c.exif));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->orientation(), c.orientation);
        EXPECT_EQ(image->size(), c.size);
    }
}

TEST(ImageDecoder, HugeClaimedSizesAreRefusedBeforeAllocating) {
    base::Data gif = zqtest::makeGif(2, 2, {zqtest::gifFrame(0, 0, 2, 2, 1)});
    // A GIF keeps its canvas width and height in bytes 6 to 9, right after the signature, so four
    // bytes of 0xFF set both to 65535.
    gif[6] = gif[7] = gif[8] = gif[9] = 0xFF; // 65535 × 65535 canvas
    base::Data webp = zqtest::makeAnimatedWebp({zqtest::solidBitmap(2, 2, 0xFF000000)}, {100}, 0);
    // The VP8X canvas is two 24-bit fields holding width - 1 and height - 1. Filled with ones,
    // they claim 16,777,216 pixels a side.
    for (int i = 24; i < 30; ++i)
        webp[static_cast<size_t>(i)] = 0xFF; // VP8X canvas 16M × 16M
    struct Case {
        const char* name;
        base::Data bytes;
    };
    // 16384 × 16384 is about 268 million pixels, so that case is about the area and not just the
    // length of a side.
    const Case kCases[] = {
        {"png 100000 square", pngHeaderClaiming(100000, 100000)},
        {"png over the pixel count", pngHeaderClaiming(16384, 16384)},
        {"jpeg 65000 square", jpegClaiming(65000, 65000)},
        {"gif 65535 square", gif},
        {"webp canvas", webp},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ImageDecoder::info(c.bytes));
        EXPECT_EQ(ImageDecoder::decode(c.bytes), nullptr);
        // The incremental decoder has to refuse on the header as well, without waiting for
        // finish().
        ui::IncrementalImageDecoder incremental;
        incremental.append(c.bytes);
        EXPECT_EQ(incremental.image(), nullptr);
    }
    EXPECT_FALSE(Bitmap::create(100000, 100000));
    EXPECT_FALSE(Bitmap::create(0, 10));
    EXPECT_TRUE(Bitmap::create(Bitmap::kMaxSide, 16));
}

// Every prefix of every file decodes to nothing or to a picture of the
// right size; a corruption of any of its first bytes decodes to anything
// within the limits, without a fault.
TEST(ImageDecoder, DamagedAndTruncatedInputNeverCrashes) {
    const Bitmap source = zqtest::noiseBitmap(12, 10);
    struct Case {
        const char* name;
        base::Data bytes;
    };
    const Case kCases[] = {
        {"png", encodePng(source)},
        {"jpeg", encodeJpeg(source)},
        {"gif",
         zqtest::makeGif(12, 10, {zqtest::gifFrame(0, 0, 12, 10, 1), zqtest::gifFrame(2, 2, 5, 5, 2, 10, 1)}, 0)},
        {"webp", zqtest::makeWebp(source)},
        {"animated webp", zqtest::makeAnimatedWebp({source, source}, {50, 50}, 0)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Runs one input through either decoder. A null image is an accepted outcome; an image
        // that does come back must measure 12 × 10, unless the damage may have changed the size
        // itself.
        auto checkDecode = [&](const base::Data& bytes, bool partial, bool sizeKnown = true) {
            std::shared_ptr<const ui::Image> image;
            if (partial) {
                ui::IncrementalImageDecoder decoder;
                decoder.append(bytes);
                image = decoder.image();
            } else {
                image = ImageDecoder::decode(bytes);
            }
            if (image && sizeKnown) {
                EXPECT_EQ(image->pixelWidth(), 12);
                EXPECT_EQ(image->pixelHeight(), 10);
            }
        };
        // Starts with no bytes at all and stops one short of the whole file, so the input is cut
        // off at each possible point.
        for (size_t length = 0; length < c.bytes.size(); ++length) {
            base::Data prefix(c.bytes.begin(), c.bytes.begin() + static_cast<long>(length));
            checkDecode(prefix, false);
            checkDecode(prefix, true);
        }
        // The first 64 bytes take in the signature and the leading header fields, where a wrong
        // value can mislead a decoder about sizes and lengths.
        for (size_t i = 0; i < std::min<size_t>(c.bytes.size(), 64); ++i) {
            base::Data damaged = c.bytes;
            // XOR with a nonzero mask changes the byte whatever it held, so the input is sure to
            // differ.
            damaged[i] ^= 0x5A;
            checkDecode(damaged, false, false);
            checkDecode(damaged, true, false);
        }
    }
}

TEST(ImageEncoder, JpegQualityChangesSize) {
    // Noise has much fine detail, which a low quality throws away, so the two sizes should lie far
    // apart: more than a factor of two.
    const Bitmap source = zqtest::noiseBitmap(32, 32);
    auto low = encodeJpeg(source, 0.1);
    auto high = encodeJpeg(source, 0.9);
    EXPECT_LT(low.size() * 2, high.size());
    EXPECT_EQ(ImageDecoder::info(low), (ui::ImageInfo{ImageFormat::jpeg, 32, 32}));
}

TEST(IncrementalImageDecoder, HalfAPngShowsItsTopRows) {
    const Bitmap source = zqtest::noiseBitmap(16, 16);
    const base::Data bytes = encodePng(source);
    ui::IncrementalImageDecoder decoder;
    EXPECT_EQ(decoder.image(), nullptr);
    decoder.append(std::span(bytes).first(bytes.size() / 2));
    // The header comes first in the file, so format and size are known long before the last row.
    EXPECT_EQ(decoder.info(), (ui::ImageInfo{ImageFormat::png, 16, 16}));
    auto partial = decoder.image();
    ASSERT_NE(partial, nullptr);
    // The partial picture already has its final height, so a view laid out around it need not move
    // when the rest arrives.
    EXPECT_EQ(partial->pixelHeight(), 16);
    EXPECT_EQ(partial->bitmap().argb(3, 0), source.argb(3, 0));
    EXPECT_EQ(partial->bitmap().argb(3, 15), 0u) << "rows not yet arrived are transparent";

    // Carries on from the exact byte where the first half ended. After finish() the picture must
    // equal the source in each pixel, so nothing of the partial state may linger.
    decoder.append(std::span(bytes).subspan(bytes.size() / 2));
    decoder.finish();
    auto whole = decoder.image();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->bitmap(), source);
}

TEST(IncrementalImageDecoder, PartialJpegKeepsItsFullSize) {
    const base::Data bytes = encodeJpeg(zqtest::noiseBitmap(16, 64));
    ui::IncrementalImageDecoder decoder;
    decoder.append(std::span(bytes).first(bytes.size() / 2));
    auto partial = decoder.image();
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->pixelHeight(), 64);
    // The last row is opaque even though half the file is missing. JPEG has no alpha, so here the
    // rows still to come are not transparent as they are for a PNG.
    EXPECT_EQ(partial->bitmap().argb(0, 63) >> 24, 0xFFu);
    EXPECT_EQ(ImageDecoder::decode(std::span(bytes).first(bytes.size() / 2)), nullptr)
        << "a one-shot decode wants the whole file";
}
