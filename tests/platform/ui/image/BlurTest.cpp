/*
 * Checks the box blur and the colour matrix, first against values worked out by hand and then
 * against a slow reference. The hand-made cases blur a single dot, so its spread shows the window,
 * the rounding and the treatment of edges. The later tests fill pictures with random words and
 * demand the same bits from Blur as from referenceBox, which sums the clamped window around each
 * pixel. Colour matrix results are truncated where the blur rounds to nearest, so the two sets of
 * expected values can't be worked out the same way.
 */
#include "../ImageFixtures.h"
#include "platform/ui/image/Blur.h"
#include "platform/ui/image/ColorMatrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using ui::Bitmap;
using ui::Blur;
using ui::ColorMatrix;

namespace {

// All four channels of a pixel word hold `value`.
uint32_t gray(uint32_t value) {
    // The product copies the low byte into all four, so 28 becomes 0x1C1C1C1C. The value must not
    // exceed 255, or it would carry into the next channel.
    return value * 0x01010101u;
}

Bitmap dotAt(int x, int y, uint32_t value) {
    auto bitmap = Bitmap::create(5, 5);
    // Sets the stored word directly, so no premultiplication alters the value. The other pixels
    // keep the zeros that create() gives.
    bitmap->setPremultiplied(x, y, gray(value));
    return std::move(*bitmap);
}

// The saturation matrix of the translucent panels' blur, scaled by 256.
ColorMatrix saturation(double s) {
    // A row holds the weights of one input channel and a column makes one output channel. With s =
    // 0 the three colour columns are equal, which gives grey; with s = 1 the rows come down to the
    // identity.
    const double rows[4][4] = {
        {0.0722 + 0.9278 * s, 0.0722 - 0.0722 * s, 0.0722 - 0.0722 * s, 0},
        {0.7152 - 0.7152 * s, 0.7152 + 0.2848 * s, 0.7152 - 0.7152 * s, 0},
        {0.2126 - 0.2126 * s, 0.2126 - 0.2126 * s, 0.2126 + 0.7873 * s, 0},
        {0, 0, 0, 1},
    };
    ColorMatrix m;
    // The divisor has to match the factor of 256 used below. Weights are rounded, so 0.0722
    // becomes 18, 0.7152 becomes 183 and 0.2126 becomes 54.
    m.divisor = 256;
    for (int i = 0; i < 16; ++i)
        m.matrix[static_cast<size_t>(i)] = static_cast<int16_t>(std::round(rows[i / 4][i % 4] * 256));
    return m;
}

} // namespace

TEST(Blur, OnePassOfA3x3BoxSpreadsADot) {
    struct Case {
        const char* name;
        int dotX, dotY;
        uint32_t value;
        // Expected channel value at (x, y) for x, y in 0...4.
        uint32_t expected[5][5];
    };
    // In the centre 95 / 9 = 10.6 rounds to 11. In the corner the window at (0, 0) repeats the dot
    // four times through the extended edges, giving 4 · 90 / 9 = 40; at (1, 0) it counts twice,
    // for 20, and at (1, 1) once, for 10.
    const Case kCases[] = {
        {"centre, rounded to nearest",
         2,
         2,
         95,
         {{0, 0, 0, 0, 0}, {0, 11, 11, 11, 0}, {0, 11, 11, 11, 0}, {0, 11, 11, 11, 0}, {0, 0, 0, 0, 0}}},
        {"corner, edges extended",
         0,
         0,
         90,
         {{40, 20, 0, 0, 0}, {20, 10, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
        {"edge middle",
         2,
         0,
         90,
         {{0, 20, 20, 20, 0}, {0, 10, 10, 10, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Bitmap source = dotAt(c.dotX, c.dotY, c.value);
        auto destination = Bitmap::create(5, 5);
        ASSERT_TRUE(Blur::boxConvolve(source, *destination, 3, 3));
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(destination->premultipliedAt(x, y), gray(c.expected[y][x])) << x << "," << y;
        }
    }
}

TEST(Blur, PassesRepeatAndBadKernelsAreRefused) {
    Bitmap source = dotAt(2, 2, 255);
    auto once = Blur::boxBlur(source, 3, 1);
    auto twice = Blur::boxBlur(source, 3, 2);
    ASSERT_TRUE(once && twice);
    // The first pass leaves 28 around the dot; the second one's window at
    // (0, 0), edges extended, holds one of them: 28 / 9 = 3.1.
    EXPECT_EQ(once->premultipliedAt(1, 1), gray(28));
    // The result is rounded to whole levels after each pass: 255 / 9 gives 28, and nine pixels of
    // 28 average to 28 again at the centre.
    EXPECT_EQ(twice->premultipliedAt(0, 0), gray(3));
    EXPECT_EQ(twice->premultipliedAt(2, 2), gray(28));
    // No passes at all is a valid request and gives back the source.
    EXPECT_EQ(Blur::boxBlur(source, 3, 0), source);

    auto destination = Bitmap::create(5, 5);
    // A kernel needs an odd, positive size in both directions, so that its window has a middle
    // pixel.
    EXPECT_FALSE(Blur::boxConvolve(source, *destination, 4, 3));
    EXPECT_FALSE(Blur::boxConvolve(source, *destination, 3, 0));
    auto smaller = Bitmap::create(4, 5);
    EXPECT_FALSE(Blur::boxConvolve(source, *smaller, 3, 3));
    // The convolution refuses to write into its own source: its windows would otherwise read
    // pixels that are already blurred.
    Bitmap same = source;
    EXPECT_FALSE(Blur::boxConvolve(same, same, 3, 3));
}

TEST(ColorMatrix, IdentityAndSaturation) {
    Bitmap source = zqtest::noiseBitmap(4, 4);
    // Puts in a half-transparent pixel, so the identity is tried on premultiplied colour as well.
    source.setArgb(1, 1, 0x80FF8000);
    auto destination = Bitmap::create(4, 4);
    ASSERT_TRUE(ColorMatrix::identity().apply(source, *destination));
    EXPECT_EQ(*destination, source);

    struct Case {
        const char* name;
        uint32_t argb;
        uint32_t grey; // (18·b + 183·g + 54·r) / 256, truncated
    };
    // The weights 18, 183 and 54 add up to 255, not 256, so white comes out as 255 · 255 / 256 =
    // 254. Red gives 54 · 255 / 256 = 53.8, truncated to 53.
    const Case kCases[] = {
        {"red", 0xFFFF0000, 53},
        {"green", 0xFF00FF00, 182},
        {"blue", 0xFF0000FF, 17},
        {"white", 0xFFFFFFFF, 254},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Bitmap pixel = zqtest::solidBitmap(1, 1, c.argb);
        // Unlike the convolution, the matrix may write into its own source, since a result depends
        // on no other pixel.
        ASSERT_TRUE(saturation(0).apply(pixel, pixel));
        EXPECT_EQ(pixel.premultipliedAt(0, 0), 0xFF000000u | c.grey * 0x010101u);
    }
    Bitmap vivid = zqtest::solidBitmap(1, 1, 0xFF806040);
    ASSERT_TRUE(saturation(1).apply(vivid, vivid));
    EXPECT_EQ(vivid.premultipliedAt(0, 0), 0xFF806040u) << "factor 1 keeps colours";
    auto smaller = Bitmap::create(2, 2);
    EXPECT_FALSE(ColorMatrix::identity().apply(source, *smaller));
}

namespace {

// The box mean written the plain way: every channel of every pixel summed
// over its clamped neighbourhood and divided once.
Bitmap referenceBox(const Bitmap& source, int kernelWidth, int kernelHeight) {
    // The copy only supplies the size; its pixels are all overwritten, while the sums read from
    // the untouched source.
    Bitmap out = source;
    const int w = source.width(), h = source.height();
    const uint64_t area = static_cast<uint64_t>(kernelWidth) * kernelHeight;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t word = 0;
            for (int c = 0; c < 4; ++c) {
                uint64_t sum = 0;
                // Division truncates toward zero, so a kernel of 3 runs from -1 to 1. The window
                // is symmetric and matches the area only for odd sizes.
                for (int dy = -kernelHeight / 2; dy <= kernelHeight / 2; ++dy) {
                    for (int dx = -kernelWidth / 2; dx <= kernelWidth / 2; ++dx) {
                        uint32_t pixel =
                            source.premultipliedAt(std::clamp(x + dx, 0, w - 1), std::clamp(y + dy, 0, h - 1));
                        sum += pixel >> (8 * c) & 0xFF;
                    }
                }
                // Adding half the area first rounds to nearest: for a sum of 95 over 9 pixels, (95
                // + 4) / 9 = 11.
                word |= static_cast<uint32_t>((sum + area / 2) / area) << (8 * c);
            }
            out.setPremultiplied(x, y, word);
        }
    }
    return out;
}

} // namespace

TEST(Blur, MatchesThePlainSumOnRandomPictures) {
    // A fixed seed repeats the same generator output on each run. The distribution in pick() is
    // left to the standard library, so the sizes drawn may differ between platforms.
    std::mt19937 random(20261216);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 60; ++round) {
        int width = pick(1, 24), height = pick(1, 24);
        // Mostly small kernels, some wider or taller than the picture.
        int kernelWidth = 2 * (round % 5 == 0 ? pick(0, 40) : pick(0, 4)) + 1;
        // 2n + 1 keeps kernels odd: up to 9 in most rounds, up to 81 in the wide or tall ones.
        int kernelHeight = 2 * (round % 7 == 0 ? pick(0, 40) : pick(0, 4)) + 1;
        SCOPED_TRACE(testing::Message() << width << "x" << height << " kernel " << kernelWidth << "x" << kernelHeight);
        auto source = Bitmap::create(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                source->setPremultiplied(x, y, static_cast<uint32_t>(random()));
        }
        auto destination = Bitmap::create(width, height);
        ASSERT_TRUE(Blur::boxConvolve(*source, *destination, kernelWidth, kernelHeight));
        EXPECT_EQ(*destination, referenceBox(*source, kernelWidth, kernelHeight));
    }
}

TEST(Blur, EveryPassOfAWholeBlurMatchesThePlainSum) {
    // The passes write into blocks that are not cleared first: every pixel
    // of each must come from its pass.
    std::mt19937 random(20261217);
    for (int round = 0; round < 24; ++round) {
        const int width = 1 + static_cast<int>(random() % 24), height = 1 + static_cast<int>(random() % 24);
        // Gives 1, 3, 5 or 7; a kernel of 1 must leave the picture as it is.
        const int kernel = 2 * static_cast<int>(random() % 4) + 1;
        const int passes = 1 + round % 3;
        SCOPED_TRACE(testing::Message() << width << "x" << height << " kernel " << kernel << ", " << passes
                                        << " passes");
        auto source = Bitmap::create(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                source->setPremultiplied(x, y, static_cast<uint32_t>(random()));
        }
        // The reference also goes back to bytes after each pass. Summing several passes before
        // rounding would give slightly different levels.
        Bitmap expected = *source;
        for (int pass = 0; pass < passes; ++pass)
            expected = referenceBox(expected, kernel, kernel);
        const auto blurred = Blur::boxBlur(*source, kernel, passes);
        ASSERT_TRUE(blurred);
        EXPECT_EQ(*blurred, expected);
    }
}

TEST(Blur, TheDivisionsOnEitherSideOfTheSinglePrecisionLimitMatchThePlainSum) {
    // Areas 8,099 (89 x 91) and 8,281 (91 x 91) sit either side of the limit
    // of the single-precision division; a picture wider than the kernel has
    // a middle stretch as well as both edges (a few rows keep the plain sum
    // quick).
    std::mt19937 random(20261217);
    auto source = Bitmap::create(97, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 97; ++x)
            source->setPremultiplied(x, y, static_cast<uint32_t>(random()));
    }
    // In 97 columns a kernel of 89 reaches 44 to either side and leaves 9 columns with a whole
    // window, one of 91 leaves 7, and one of 21 leaves 77.
    for (auto [kernelWidth, kernelHeight] : {std::pair{89, 91}, std::pair{91, 91}, std::pair{21, 21}}) {
        SCOPED_TRACE(testing::Message() << kernelWidth << "x" << kernelHeight);
        auto destination = Bitmap::create(97, 4);
        ASSERT_TRUE(Blur::boxConvolve(*source, *destination, kernelWidth, kernelHeight));
        EXPECT_EQ(*destination, referenceBox(*source, kernelWidth, kernelHeight));
    }
}

TEST(Blur, EvenTheLargestKernelKeepsAnEvenPictureExactly) {
    // The largest window total (255 · 1023²) and every level in between
    // must divide back to the level itself.
    for (uint32_t level : {0u, 1u, 127u, 128u, 254u, 255u}) {
        SCOPED_TRACE(level);
        // The picture is far smaller than the window, so nearly the whole sum comes from repeated
        // edge pixels. The largest total, 266,864,895, still fits in 32 bits.
        Bitmap source = zqtest::solidBitmap(3, 2, 0);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x)
                source.setPremultiplied(x, y, gray(level));
        }
        auto destination = Bitmap::create(3, 2);
        ASSERT_TRUE(Blur::boxConvolve(source, *destination, Blur::kMaxKernel, Blur::kMaxKernel));
        EXPECT_EQ(*destination, source);
    }
}
