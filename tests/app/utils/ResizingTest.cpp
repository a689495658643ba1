/*
 * Checks how Resizing picks display sizes and how it scales and crops pictures. The table tests
 * pass the resolution type and window width in, so their results don't depend on the device, while
 * a further test uses the overloads that read the current screen. The picture tests then look at
 * the size, scale, pixels or identity of the image returned. The screen, resolution and hardware
 * state is shared, so the fixture resets it around each test.
 */
#include "app/utils/Resizing.h"

#include "app/utils/ZQCWindowSize.h"

#include "mxp/ui/Hardware.h"
#include "mxp/ui/Resolutions.h"

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/view/Screen.h"

#include <gtest/gtest.h>

using ui::InterfaceOrientation;
using ui::Size;

namespace {

constexpr auto kPortrait = InterfaceOrientation::Portrait;
constexpr auto kLandscape = InterfaceOrientation::LandscapeLeft;

// Resolution types of the limit tables; 0 stands for every other type.
constexpr uint32_t kOther = 0;
// Differs from the table widths 320, 414, 667, 743 and 999, so a result 600 wide shows that the
// window width was used.
constexpr double kWindowWidth = 600;

class ResizingTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps a test free of device state left by an earlier one and leaves
    // none for the next.
    ResizingTest() { reset(); }
    ~ResizingTest() override { reset(); }

    static void reset() {
        ui::Screen::resetForTesting();
        Resolutions::resetForTesting();
        Hardware::resetForTesting();
    }

    // Three vertical bands of a 400 × 200 point picture at scale 1: red,
    // green (the middle half), blue.
    static Resizing::ImagePtr bands() {
        auto bitmap = ui::Bitmap::create(400, 200);
        // Pixels are written as 0xAARRGGBB with full alpha. Columns 0 to 99 are red, 100 to 299
        // green and 300 to 399 blue.
        for (int y = 0; y < 200; ++y) {
            uint32_t* row = bitmap->row(y);
            for (int x = 0; x < 400; ++x)
                row[x] = x < 100 ? 0xFFFF0000 : x < 300 ? 0xFF00FF00 : 0xFF0000FF;
        }
        return ui::Image::create(std::move(*bitmap));
    }
};

TEST_F(ResizingTest, DisplaySizeWithOrientation) {
    struct Case {
        const char* name;
        uint32_t resolution;
        InterfaceOrientation orientation;
        Size image, target;
    };
    // Results are cut to whole points, not rounded: 1000 × 800 at width 743 has the height 594.4
    // and gives 594. A side limited by height works the same way: 600 × 1000 at height 999 has the
    // width 599.4 and gives 599. Even a kept size loses its fraction, as 900.7 × 700.9 becomes 900
    // × 700.
    const Case kCases[] = {
        // The pad at scale 1 never keeps a portrait picture's size.
        {"pad, wide", 4, kPortrait, {1000, 800}, {743, 594}},
        {"pad, tall enough to fill the height", 4, kPortrait, {600, 1000}, {599, 999}},
        {"pad, small", 4, kPortrait, {100, 50}, {743, 371}},
        {"pad, sideways", 4, kLandscape, {2000, 1000}, {999, 499}},
        {"retina pad, narrow picture kept", 5, kPortrait, {700, 900}, {700, 900}},
        {"retina pad, wide", 5, kPortrait, {1486, 1000}, {743, 500}},
        {"retina pad, very tall scrolls", 5, kPortrait, {800, 3000}, {743, 2786}},
        {"retina pad, sideways small kept", 5, kLandscape, {900.7, 700.9}, {900, 700}},
        {"retina pad, sideways tall", 5, kLandscape, {1000, 2000}, {371, 743}},
        {"phone 4-inch, portrait", 3, kPortrait, {1280, 800}, {320, 200}},
        {"phone 5.5-inch, divisor 3", 7, kPortrait, {2000, 1000}, {414, 207}},
        {"upside down counts as sideways", 6, InterfaceOrientation::PortraitUpsideDown, {1500, 750}, {667, 333}},
        {"other type, window width", kOther, kPortrait, {1200, 400}, {600, 200}},
        {"other type, kept", kOther, kPortrait, {599.5, 100.5}, {599, 100}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Resizing::targetSizeWithImageSize(c.image, c.orientation, c.resolution, kWindowWidth), c.target);
    }
}

TEST_F(ResizingTest, DisplaySizeWithoutOrientation) {
    struct Case {
        const char* name;
        uint32_t resolution;
        Size image, target;
    };
    // The width 319 is kept although the picture is 1000 high, while 700 × 1300 is fitted to the
    // height 568: 700 * 568 / 1300 is 305.8, cut to 305. On the other type, 300 × 300 comes out
    // larger than it went in.
    const Case kCases[] = {
        {"phone, below half the width kept", 2, {319, 1000}, {319, 1000}},
        {"phone, wide, halved", 2, {1280, 640}, {320, 160}},
        {"phone 4-inch, tall enough to fill the height", 3, {700, 1300}, {305, 568}},
        {"pad, not halved", 4, {1486, 1000}, {743, 500}},
        {"retina pad, halved", 5, {2972, 1000}, {743, 250}},
        {"5.5-inch phone uses the window width", 7, {1200, 400}, {600, 200}},
        {"other, at half the width", kOther, {300, 300}, {480, 480}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Resizing::targetSizeWithImageSize(c.image, c.resolution, kWindowWidth), c.target);
    }
}

TEST_F(ResizingTest, DisplaySizeForPhoneLayouts) {
    struct Case {
        const char* name;
        uint32_t resolution;
        Size image, target;
    };
    // The sizes agree with halving first: 600 × 1000 gives 300 × 500. Half of 212 is 106, just
    // under a third of 320, and the picture stays that narrow. 400 × 1800 halves to 200 × 900 and
    // is widened to 320 × 1440, whereas 400 × 1200 halves to 200 × 600 and is fitted to the height
    // 568, giving 189.
    const Case kCases[] = {
        {"narrower than a third", 3, {212, 3000}, {106, 1500}},
        {"wider than the limit", 3, {1280, 600}, {320, 150}},
        {"fits", 3, {600, 1000}, {300, 500}},
        {"very tall", 3, {400, 1800}, {320, 1440}},
        {"tall", 3, {400, 1200}, {189, 568}},
        {"3.5-inch phone", 2, {640, 100}, {320, 50}},
        {"other type", kOther, {600, 600}, {300, 300}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Resizing::targetSizeWithOriginSize(c.image, c.resolution, kWindowWidth), c.target);
    }
}

// These overloads take neither type nor width. The first two results must equal the type 5 rows of
// the tables above for the same pictures.
TEST_F(ResizingTest, DisplaySizeReadsTheScreen) {
    // The default device is a retina pad, type 5.
    EXPECT_EQ(Resizing::targetSizeWithImageSize({1486, 1000}, kPortrait), (Size{743, 500}));
    EXPECT_EQ(Resizing::targetSizeWithImageSize({2972, 1000}), (Size{743, 250}));
    // A pad is none of the phone types: the screen's width decides.
    EXPECT_EQ(Resizing::targetSizeWithOriginSize({1536, 480}), (Size{384, 120}));
}

TEST_F(ResizingTest, FittingSizes) {
    EXPECT_EQ(Resizing::originSize({400, 200}, {100, 100}), (Size{100, 50}));
    EXPECT_EQ(Resizing::originSize({50, 100}, {100, 100}), (Size{50, 100}));
    // A zero side has no usable ratio, so the answer is the empty size and not a division by zero.
    EXPECT_EQ(Resizing::originSize({0, 100}, {100, 100}), Size{});
    EXPECT_EQ(Resizing::originSize({100, 0}, {100, 100}), Size{});
}

TEST_F(ResizingTest, ScaleAndCropKeepsTheMiddle) {
    // Filling 100 × 100 takes a factor of 0.5, which makes the picture 200 × 100. Cutting 50
    // points from each side removes exactly the red and blue bands.
    auto cropped = Resizing::scaleAndCropToSize(bands(), {100, 100});
    ASSERT_NE(cropped, nullptr);
    EXPECT_EQ(cropped->size(), (Size{100, 100}));
    // The result takes the screen's scale, so its pixel width can differ from 100; the samples
    // below are therefore placed by the bitmap's own size.
    EXPECT_EQ(cropped->scale(), ui::Screen::main().scale());
    const ui::Bitmap& pixels = cropped->bitmap();
    // Only the green band is left, from edge to edge.
    for (int x : {0, pixels.width() / 2, pixels.width() - 1})
        EXPECT_EQ(pixels.row(pixels.height() / 2)[x], 0xFF00FF00u) << x;
}

TEST_F(ResizingTest, ScaleToSizeUsesTheScaledCanvas) {
    auto scaled = Resizing::scaleToSize(bands(), {100, 100});
    ASSERT_NE(scaled, nullptr);
    // Without cropping the 2:1 shape is kept, so the height is 50 and not the 100 asked for.
    EXPECT_EQ(scaled->size(), (Size{100, 50}));
}

TEST_F(ResizingTest, OnlyIfNeededNeverEnlarges) {
    auto small = ui::Image::create(*ui::Bitmap::create(50, 50));
    EXPECT_FALSE(Resizing::needsToScale(small, {100, 100}));
    // One side over the limit is enough: the width 50 fits into 100, but the height 50 exceeds 40.
    EXPECT_TRUE(Resizing::needsToScale(small, {100, 40}));
    // When nothing has to shrink, the very same image object comes back, not an equal copy.
    EXPECT_EQ(Resizing::scaleToSize(small, {100, 100}, true), small);
    EXPECT_EQ(Resizing::scaleAndCropToSize(small, {100, 100}, true), small);

    auto enlarged = Resizing::scaleToSize(small, {100, 100}, false);
    ASSERT_NE(enlarged, nullptr);
    EXPECT_EQ(enlarged->size(), (Size{100, 100}));
    // The height needs cutting, so the crop goes ahead and yields the full target, here wider than
    // the source's 50 points.
    EXPECT_EQ(Resizing::scaleAndCropToSize(small, {100, 40}, true)->size(), (Size{100, 40}));
}

} // namespace
