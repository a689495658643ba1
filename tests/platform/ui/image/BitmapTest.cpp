/*
 * Checks how pixels are stored, drawn and transformed. Colours go in as plain ARGB and are held
 * premultiplied; most later tests read them back through argb(), so they lean on the round trip
 * that the first test pins. The drawing tests paint through a BitmapContext, whose sizes are in
 * points, and then inspect the pixels of its bitmap. The transform tests hand a source bitmap to
 * free functions that give back a new one, or nothing when the request leaves no pixels. Pictures
 * are mostly flat opaque colours, so results can be compared exactly instead of within a
 * tolerance.
 */
#include "../ImageFixtures.h"
#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/ImageTransforms.h"

#include <gtest/gtest.h>

using ui::Bitmap;
using ui::BitmapContext;
using ui::Color;
using ui::ImageOrientation;
using ui::Rect;
using ui::Size;

namespace {

using zqtest::kBlue;
using zqtest::kGreen;
using zqtest::kRed;

} // namespace

// setArgb() scales each colour channel by alpha, and argb() undoes it. For 0x80FF0000 the red 255
// is stored as 255 · 128 / 255 = 128, or 0x80, and reads back as 255.
TEST(Bitmap, PixelsRoundTripThroughPremultiplication) {
    struct Case {
        uint32_t argb;
        uint32_t stored;
    };
    const Case kCases[] = {
        {0xFF123456, 0xFF123456},
        {0x80FF0000, 0x80800000},
        {0x00FFFFFF, 0x00000000}, // transparent colour is lost
        {0x40FFFFFF, 0x40404040},
    };
    auto bitmap = Bitmap::create(1, 1);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.argb);
        bitmap->setArgb(0, 0, c.argb);
        EXPECT_EQ(bitmap->premultipliedAt(0, 0), c.stored);
        // The shift binds before the conditional: with alpha 0 nothing of the colour is left to
        // divide back, so 0 is expected.
        EXPECT_EQ(bitmap->argb(0, 0), c.argb >> 24 ? c.argb : 0u);
    }
    // The stride counts bytes: one pixel of four bytes, with no padding.
    EXPECT_EQ(bitmap->stride(), 4);
}

TEST(Bitmap, SizesOutsideTheLimitsAreRefusedWhetherClearedOrNot) {
    struct Case {
        int width;
        int height;
        bool made;
    };
    const Case kCases[] = {
        {1, 1, true},
        {Bitmap::kMaxSide, 1, true},
        {0, 5, false},
        {5, -1, false},
        {Bitmap::kMaxSide + 1, 1, false},
        {Bitmap::kMaxSide, Bitmap::kMaxSide, false}, // over the pixel count
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // Both factories have the same signature, so one loop holds them to the same limits.
        for (auto make : {&Bitmap::create, &Bitmap::createForOverwrite}) {
            const auto bitmap = make(c.width, c.height);
            ASSERT_EQ(bitmap.has_value(), c.made);
            if (bitmap) {
                EXPECT_EQ(bitmap->width(), c.width);
                EXPECT_EQ(bitmap->height(), c.height);
            }
        }
    }
    // Only create() promises transparent pixels.
    auto cleared = Bitmap::create(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(cleared->premultipliedAt(x, y), 0u);
    }
}

TEST(Bitmap, BlocksEitherSideOfTheLargePageSizeCopyAndFreeAlike) {
    // 1024 × 1024 pixels is the first block laid on large pages (4 MiB); the
    // sanitizer build reports a block freed other than it was made.
    const int kHeights[] = {1023, 1024, 1536};
    for (int height : kHeights) {
        SCOPED_TRACE(height);
        for (auto make : {&Bitmap::create, &Bitmap::createForOverwrite}) {
            auto bitmap = make(1024, height);
            ASSERT_TRUE(bitmap);
            bitmap->fill(Color::hex(0x336699));
            bitmap->setArgb(1023, height - 1, kRed);
            // Only blocks of 4 MiB or more must start on a 2 MiB boundary. At 1024 pixels of 4
            // bytes a row takes 4 KiB, so 1023 rows fall one row short and 1536 rows make 6 MiB.
            if (height >= 1024) {
                EXPECT_EQ(reinterpret_cast<uintptr_t>(bitmap->data()) % (uintptr_t{2} << 20), 0u);
            }
            // The copy has to be taken before the move below, which takes the pixels out of the
            // source.
            Bitmap copy = *bitmap;
            EXPECT_EQ(copy.argb(0, 0), 0xFF336699u);
            EXPECT_EQ(copy.argb(1023, height - 1), kRed);
            Bitmap moved = std::move(*bitmap);
            EXPECT_EQ(moved.argb(1023, height - 1), kRed);
            // Assigning a tiny bitmap makes the copy give up its big block, so both kinds of block
            // are also released through assignment and not just by the destructor.
            copy = Bitmap::create(2, 2).value();
            EXPECT_EQ(copy.width(), 2);
        }
    }
}

TEST(BitmapContext, RoundedClipLeavesCornersTransparent) {
    auto context = BitmapContext::create(Size{10, 10}, 2);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->bitmap().width(), 20);
    // The clip has to be set before the fill it is meant to limit. At scale 2 the radius of 4
    // points is 8 pixels, with the first corner's centre at (8, 8). Pixel (1, 1) has its middle
    // about 9.2 pixels away, so even its nearest part lies outside the arc and no partial coverage
    // is expected.
    context->clipToRoundedRect(Rect(0, 0, 10, 10), 4);
    context->fillRect(Rect(0, 0, 10, 10), Color::hex(0xFF0000));
    const Bitmap& pixels = context->bitmap();
    for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 19}, {19, 19}, {1, 1}})
        EXPECT_EQ(pixels.argb(x, y), 0u) << x << "," << y;
    // The straight part of each side runs from pixel 8 to 12, so these edge pixels are fully
    // covered.
    for (auto [x, y] : {std::pair{10, 0}, {0, 10}, {10, 10}, {19, 10}})
        EXPECT_EQ(pixels.argb(x, y), kRed) << x << "," << y;
}

TEST(BitmapContext, DrawsImagesUprightForEachOrientation) {
    // Stored 3 × 2: red at (0, 0), green at (1, 0), the rest blue.
    Bitmap stored = zqtest::solidBitmap(3, 2, kBlue);
    stored.setArgb(0, 0, kRed);
    stored.setArgb(1, 0, kGreen);
    struct Case {
        ImageOrientation orientation;
        int width, height;
        int redX, redY, greenX, greenY;
    };
    // Each row gives the upright size, then where red and green land. For right, a stored (x, y)
    // goes to (1 - y, x): red (0, 0) moves to (1, 0) and green (1, 0) to (1, 1). For leftMirrored,
    // x and y just swap, which leaves red in place and puts green at (0, 1).
    const Case kCases[] = {
        {ImageOrientation::up, 3, 2, 0, 0, 1, 0},           {ImageOrientation::down, 3, 2, 2, 1, 1, 1},
        {ImageOrientation::left, 2, 3, 0, 2, 0, 1},         {ImageOrientation::right, 2, 3, 1, 0, 1, 1},
        {ImageOrientation::upMirrored, 3, 2, 2, 0, 1, 0},   {ImageOrientation::downMirrored, 3, 2, 0, 1, 1, 1},
        {ImageOrientation::leftMirrored, 2, 3, 0, 0, 0, 1}, {ImageOrientation::rightMirrored, 2, 3, 1, 2, 1, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        auto image = ui::Image::create(stored, 1, c.orientation);
        EXPECT_EQ(image->size(), (Size{static_cast<double>(c.width), static_cast<double>(c.height)}));
        auto upright = ui::uprightBitmap(*image);
        ASSERT_TRUE(upright);
        // Stops the test on a wrong width, since the reads below use coordinates that fit only the
        // expected size.
        ASSERT_EQ(upright->width(), c.width);
        EXPECT_EQ(upright->argb(c.redX, c.redY), kRed);
        EXPECT_EQ(upright->argb(c.greenX, c.greenY), kGreen);
    }
}

TEST(BitmapContext, ResizableImageKeepsItsCaps) {
    // 3 × 3: red corners, green edges, a blue middle; caps of one point.
    Bitmap pixels = zqtest::solidBitmap(3, 3, kGreen);
    for (auto [x, y] : {std::pair{0, 0}, {2, 0}, {0, 2}, {2, 2}})
        pixels.setArgb(x, y, kRed);
    pixels.setArgb(1, 1, kBlue);
    // With a middle of a single pixel, stretching and tiling must give the same result, so both
    // modes share the expectations.
    for (auto mode : {ui::ImageResizingMode::stretch, ui::ImageResizingMode::tile}) {
        SCOPED_TRACE(static_cast<int>(mode));
        auto image = ui::Image::create(pixels)->resizableImage({1, 1, 1, 1}, mode);
        auto context = BitmapContext::create(Size{9, 7});
        // Caps of one pixel leave a middle of 7 × 5 in the 9 × 7 target, from (1, 1) to (7, 5).
        // The last check below reads that final middle pixel, right beside the caps.
        context->drawImage(*image, Rect(0, 0, 9, 7));
        const Bitmap& out = context->bitmap();
        EXPECT_EQ(out.argb(0, 0), kRed);
        EXPECT_EQ(out.argb(8, 6), kRed);
        EXPECT_EQ(out.argb(4, 0), kGreen);
        EXPECT_EQ(out.argb(0, 3), kGreen);
        EXPECT_EQ(out.argb(4, 3), kBlue);
        EXPECT_EQ(out.argb(7, 5), kBlue);
    }
}

// A stretched picture placed between pixels shows no light seams where its
// slices meet: each edge is covered once, not half by each slice.
TEST(BitmapContext, StretchedSlicesMeetWithoutSeams) {
    // 20 pixels at scale 2 make 10 points, and the caps take 3 points on each side.
    auto image = ui::Image::create(zqtest::solidBitmap(20, 20, kBlue), 2)->resizableImage({3, 3, 3, 3});
    auto context = BitmapContext::create(Size{40, 40});
    // The target runs from 4.5 to 34.5, so the slices meet at 7.5 and 31.5, halfway through pixels
    // 7 and 31. Two slices each blending half there would reach only 75% coverage.
    context->drawImage(*image, Rect(4.5, 4.5, 30, 30));
    const Bitmap& out = context->bitmap();
    // The range takes in both joins but leaves out pixels 4 and 34, which the picture's own outer
    // edge covers only by half.
    for (int y = 6; y < 34; ++y) {
        for (int x = 6; x < 34; ++x)
            ASSERT_EQ(out.argb(x, y), kBlue) << x << ", " << y;
    }
}

TEST(ImageTransforms, CropResizeAndAverage) {
    Bitmap source = zqtest::solidBitmap(4, 4, kBlue);
    source.setArgb(2, 1, kRed);
    // Pixel (2, 1) becomes the origin of the crop, so red moves to (0, 0).
    auto cropped = ui::cropBitmap(source, Rect(2, 1, 2, 2));
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->width(), 2);
    EXPECT_EQ(cropped->argb(0, 0), kRed);
    EXPECT_EQ(cropped->argb(1, 1), kBlue);
    // The rectangle reaches past the 4 × 4 source and is cut down to the one pixel at (3, 3); the
    // next crop misses the source altogether and yields nothing.
    auto clipped = ui::cropBitmap(source, Rect(3, 3, 5, 5));
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->width(), 1);
    EXPECT_FALSE(ui::cropBitmap(source, Rect(10, 10, 2, 2)));

    // A flat picture keeps its colour under any smoothing, so the last pixel can be compared
    // exactly.
    auto grown = ui::resizeBitmap(zqtest::solidBitmap(2, 2, kGreen), 6, 4, ui::InterpolationQuality::high);
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->height(), 4);
    EXPECT_EQ(grown->argb(5, 3), kGreen);
    EXPECT_FALSE(ui::resizeBitmap(source, 0, 4));

    Bitmap halves = zqtest::solidBitmap(2, 1, kRed);
    halves.setArgb(1, 0, kBlue);
    // Red and blue weigh the same: (1 + 0) / 2 gives 0.5 for both channels, and alpha stays 1.
    EXPECT_EQ(ui::averageColor(halves), Color::rgba(0.5, 0, 0.5, 1));
}

TEST(ImageTransforms, RotationGrowsTheCanvasAndMovesPixels) {
    Bitmap source = zqtest::solidBitmap(4, 2, kBlue);
    source.setArgb(0, 0, kRed);
    // A positive angle turns clockwise: the 4 × 2 source becomes 2 × 4 and (0, 0) lands on (1, 0).
    // Without interpolation the colours stay unmixed.
    auto quarter = ui::rotateBitmap(source, 90, Color::clear(), ui::InterpolationQuality::none);
    ASSERT_TRUE(quarter);
    EXPECT_EQ(quarter->width(), 2);
    EXPECT_EQ(quarter->height(), 4);
    EXPECT_EQ(quarter->argb(1, 0), kRed) << "the top-left corner turns to the top right";
    EXPECT_EQ(quarter->argb(0, 0), kBlue);

    // The diagonal of a 10 pixel square is 14.14, which is rounded up to a canvas of 15.
    auto diagonal = ui::rotateBitmap(zqtest::solidBitmap(10, 10, kBlue), 45, Color::hex(0x00FF00));
    ASSERT_TRUE(diagonal);
    EXPECT_EQ(diagonal->width(), 15);
    EXPECT_EQ(diagonal->argb(0, 0), kGreen) << "corners show the background";
    EXPECT_EQ(diagonal->argb(7, 7), kBlue);
}
