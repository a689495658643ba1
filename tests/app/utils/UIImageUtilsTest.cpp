/*
 * Checks that UIImageUtils turns a picture of any orientation into upright pixels no larger than a
 * limit. Small four-coloured pictures go in, and size, orientation, scale and sampled colours are
 * read from the result. One test covers the size arithmetic, one compares the turning with
 * ui::uprightBitmap, and the last covers values outside the known orientations and input that
 * yields no picture.
 */
#include "app/utils/UIImageUtils.h"

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/ImageTransforms.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ui::ImageOrientation;

// A picture whose four quarters differ, so a wrong turn or flip shows.
std::shared_ptr<const ui::Image> quarters(int width, int height, ImageOrientation orientation) {
    auto bitmap = ui::Bitmap::create(width, height);
    EXPECT_TRUE(bitmap);
    const ui::Color colours[] = {ui::Color::hex(0xff0000), ui::Color::hex(0x00ff00), ui::Color::hex(0x0000ff),
                                 ui::Color::hex(0xffffff)};
    // Integer division makes each factor 0 or 1, so the index is row * 2 + column. In an 8 × 4
    // picture, pixel (5, 1) gives 0 * 2 + 1, the green quarter at the top right.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->setPixel(x, y, colours[(y * 2 / height) * 2 + (x * 2 / width)]);
    // The source has scale 2, so a result with scale 1 can't simply have been carried over.
    return ui::Image::create(std::move(*bitmap), 2, orientation);
}

TEST(UIImageUtils, LongerSideIsBroughtDownToTheLimit) {
    struct Case {
        const char* name;
        int width;
        int height;
        ImageOrientation orientation;
        double limit;
        int outWidth;
        int outHeight;
    };
    // The limit applies to the longer stored side, and a sideways picture swaps its sides
    // afterwards: 2000 × 3000 scales to 500 × 750 and comes out as 750 × 500. In the third row 999
    // * 0.6 is 599.4, cut to 599.
    const Case kCases[] = {
        {"wide", 3000, 2000, ImageOrientation::up, 750, 750, 500},
        {"tall", 2000, 3000, ImageOrientation::up, 750, 500, 750},
        {"shorter side takes the whole number below", 1000, 999, ImageOrientation::up, 600, 600, 599},
        {"within the limit keeps its size", 40, 30, ImageOrientation::down, 600, 40, 30},
        {"turned on its side swaps after scaling", 2000, 3000, ImageOrientation::right, 750, 750, 500},
        {"mirrored on its side", 300, 200, ImageOrientation::leftMirrored, 150, 100, 150},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto out = UIImageUtils::scaleAndRotateImage(quarters(c.width, c.height, c.orientation), c.limit);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->pixelWidth(), c.outWidth);
        EXPECT_EQ(out->pixelHeight(), c.outHeight);
        // The turn is now in the pixels, so the result must say up; keeping the old orientation
        // would turn the picture twice when shown.
        EXPECT_EQ(out->orientation(), ImageOrientation::up);
        EXPECT_EQ(out->scale(), 1);
    }
}

TEST(UIImageUtils, EveryOrientationComesOutAsItIsShown) {
    for (int value = 0; value <= 7; ++value) {
        SCOPED_TRACE(value);
        auto image = quarters(8, 4, static_cast<ImageOrientation>(value));
        // The limit 100 exceeds both sides, so nothing is scaled and pixels can be compared one to
        // one.
        auto out = UIImageUtils::scaleAndRotateImage(image, 100);
        ASSERT_TRUE(out);
        auto shown = ui::uprightBitmap(*image);
        ASSERT_TRUE(shown);
        // Sizes must agree before sampling, because positions worked out from the reference are
        // used on the result too.
        ASSERT_EQ(out->pixelWidth(), shown->width());
        ASSERT_EQ(out->pixelHeight(), shown->height());
        // The middle of each quarter.
        for (auto [x, y] :
             {std::pair{0.25, 0.25}, std::pair{0.75, 0.25}, std::pair{0.25, 0.75}, std::pair{0.75, 0.75}}) {
            // For 8 × 4 the first point is (2, 1), well away from the quarters' borders.
            const int px = static_cast<int>(x * shown->width());
            const int py = static_cast<int>(y * shown->height());
            EXPECT_EQ(out->bitmap().pixel(px, py), shown->pixel(px, py)) << px << "," << py;
        }
    }
}

TEST(UIImageUtils, UnknownOrientationIsUprightAndEmptyPicturesAreRefused) {
    // The value 9 lies beyond the eight orientations 0 to 7 and is treated as up: 6 × 4 becomes 3
    // × 2 with red still at the top left.
    auto out = UIImageUtils::scaleAndRotateImage(quarters(6, 4, static_cast<ImageOrientation>(9)), 3);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->pixelWidth(), 3);
    EXPECT_EQ(out->pixelHeight(), 2);
    EXPECT_EQ(out->bitmap().pixel(0, 0), ui::Color::hex(0xff0000));

    // A null picture, a limit of 0 and a side that shrinks below one pixel each give null. For 400
    // × 1 at limit 100 the height would be 0.25, cut to 0.
    EXPECT_FALSE(UIImageUtils::scaleAndRotateImage(nullptr, 100));
    EXPECT_FALSE(UIImageUtils::scaleAndRotateImage(quarters(6, 4, ImageOrientation::up), 0));
    // So thin that the shorter side would scale to nothing.
    EXPECT_FALSE(UIImageUtils::scaleAndRotateImage(quarters(400, 1, ImageOrientation::up), 100));
}

} // namespace
