#include "mxp/ui/MXPExtensionImageScaling.h"

#include "PictureFixtures.h"

#include "platform/ui/image/BitmapContext.h"

#include <gtest/gtest.h>

#include <cmath>

using ui::Size;

namespace {

class MXPExtensionImageScaling : public zqtest::DeviceTest {};

// Columns 0-99 red, 100-299 green, 300-399 blue.
std::shared_ptr<const ui::Image> stripes400x200() {
    auto bitmap = zqtest::filledBitmap(400, 200, zqtest::kGreen);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 100; ++x) {
            bitmap.setArgb(x, y, zqtest::kRed);
            bitmap.setArgb(399 - x, y, zqtest::kBlue);
        }
    }
    return ui::Image::create(std::move(bitmap));
}

uint32_t alphaAt(const ui::Image& image, int x, int y) {
    return image.bitmap().argb(x, y) >> 24;
}

TEST_F(MXPExtensionImageScaling, LongerSideIsCutToTheMaximum) {
    struct Case {
        const char* name;
        int width, height;
        Size expected;
    };
    const Case kCases[] = {
        {"landscape", 3000, 2000, {640, 426.67}},
        {"portrait", 2000, 3000, {426.67, 640}},
        {"square", 1000, 1000, {640, 640}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto scaled = MXPExtension::scaleWithMaxSize(zqtest::filledImage(c.width, c.height, zqtest::kRed), 640);
        ASSERT_TRUE(scaled);
        // At the screen's scale, to the nearest whole pixel.
        EXPECT_EQ(scaled->scale(), ui::Screen::main().scale());
        EXPECT_NEAR(scaled->size().width, c.expected.width, 0.5);
        EXPECT_NEAR(scaled->size().height, c.expected.height, 0.5);
        EXPECT_EQ(scaled->bitmap().argb(10, 10), zqtest::kRed);
    }
}

TEST_F(MXPExtensionImageScaling, SmallPicturesAreReturnedAsTheyAre) {
    for (Size size : {Size{500, 400}, Size{640, 640}, Size{1, 640}}) {
        auto image = zqtest::filledImage(static_cast<int>(size.width), static_cast<int>(size.height), zqtest::kRed);
        EXPECT_EQ(MXPExtension::scaleWithMaxSize(image, 640), image);
    }
}

TEST_F(MXPExtensionImageScaling, CropsStayInsideTheBitmap) {
    auto image = stripes400x200();
    struct Case {
        const char* name;
        ui::Rect rect;
        int width, height;
        uint32_t firstPixel;
    };
    const Case kCases[] = {
        {"inside", {90, 0, 20, 10}, 20, 10, zqtest::kRed},
        {"over the right edge", {390, 190, 50, 50}, 10, 10, zqtest::kBlue},
        {"fractional edges round outward", {99.5, 0, 1, 1}, 2, 1, zqtest::kRed},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto cut = MXPExtension::imageSnipWithRect(*image, c.rect);
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->pixelWidth(), c.width);
        EXPECT_EQ(cut->pixelHeight(), c.height);
        EXPECT_EQ(cut->bitmap().argb(0, 0), c.firstPixel);
    }
    EXPECT_FALSE(MXPExtension::croppedImage(*image, {500, 0, 10, 10}));
    EXPECT_FALSE(MXPExtension::croppedImage(*image, {0, 0, 0, 10}));
}

TEST_F(MXPExtensionImageScaling, ContentModesFitOrFill) {
    auto image = stripes400x200();
    struct Case {
        const char* name;
        ui::ContentMode mode;
        Size bounds;
        int width, height;
    };
    const Case kCases[] = {
        {"fit takes the smaller ratio", ui::ContentMode::ScaleAspectFit, {100, 100}, 100, 50},
        {"fill takes the larger ratio", ui::ContentMode::ScaleAspectFill, {100, 100}, 200, 100},
        {"sizes round outward", ui::ContentMode::ScaleAspectFit, {101, 101}, 101, 51},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto resized =
            MXPExtension::resizedImageWithContentMode(*image, c.mode, c.bounds, ui::InterpolationQuality::high);
        ASSERT_TRUE(resized.ok());
        EXPECT_EQ(resized.value()->pixelWidth(), c.width);
        EXPECT_EQ(resized.value()->pixelHeight(), c.height);
        EXPECT_EQ(resized.value()->scale(), 1);
    }
    for (auto mode : {ui::ContentMode::ScaleToFill, ui::ContentMode::Center}) {
        auto refused =
            MXPExtension::resizedImageWithContentMode(*image, mode, {100, 100}, ui::InterpolationQuality::high);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().code(), base::Error::kInvalidArgument);
        EXPECT_EQ(refused.error().localizedDescription(),
                  "Unsupported content mode: " + std::to_string(static_cast<int>(mode)));
    }
}

TEST_F(MXPExtensionImageScaling, ThumbnailsCutTheMiddleSquareAndRoundItsCorners) {
    // Filled to 200 × 100, the square starts at x = 50: all green.
    auto thumbnail = MXPExtension::thumbnailImage(*stripes400x200(), 100, 0, 8, ui::InterpolationQuality::high);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->size(), (Size{100, 100}));
    EXPECT_EQ(alphaAt(*thumbnail, 0, 0), 0u);
    EXPECT_EQ(alphaAt(*thumbnail, 99, 99), 0u);
    EXPECT_TRUE(zqtest::argbNear(thumbnail->bitmap().argb(1, 50), zqtest::kGreen, 2));
    EXPECT_TRUE(zqtest::argbNear(thumbnail->bitmap().argb(98, 50), zqtest::kGreen, 2));
    EXPECT_EQ(thumbnail->bitmap().argb(50, 50), zqtest::kGreen);

    // A border adds transparent space around the square.
    auto bordered = MXPExtension::thumbnailImage(*stripes400x200(), 100, 10, 8, ui::InterpolationQuality::high);
    ASSERT_TRUE(bordered);
    EXPECT_EQ(bordered->size(), (Size{120, 120}));
    EXPECT_EQ(alphaAt(*bordered, 5, 60), 0u);
    EXPECT_EQ(alphaAt(*bordered, 60, 114), 0u);
    EXPECT_EQ(bordered->bitmap().argb(15, 60), zqtest::kGreen);
}

TEST_F(MXPExtensionImageScaling, ResizableImagesStretchTheirMiddle) {
    // 1-point caps around a middle of red then blue.
    auto bitmap = zqtest::filledBitmap(4, 1, zqtest::kBlack);
    bitmap.setArgb(1, 0, zqtest::kRed);
    bitmap.setArgb(2, 0, zqtest::kBlue);
    auto bubble = MXPExtension::safeResizableImageWithCapInsets(ui::Image::create(std::move(bitmap)), {0, 1, 0, 1});
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->resizingMode(), ui::ImageResizingMode::stretch);

    auto context = ui::BitmapContext::create({10, 1});
    context->setInterpolationQuality(ui::InterpolationQuality::none);
    context->drawImage(*bubble, {0, 0, 10, 1});
    const ui::Bitmap& drawn = context->bitmap();
    // Stretched: one red run then one blue run, never red again after blue.
    EXPECT_EQ(drawn.argb(0, 0), zqtest::kBlack);
    EXPECT_EQ(drawn.argb(1, 0), zqtest::kRed);
    EXPECT_EQ(drawn.argb(4, 0), zqtest::kRed);
    EXPECT_EQ(drawn.argb(5, 0), zqtest::kBlue);
    EXPECT_EQ(drawn.argb(8, 0), zqtest::kBlue);
    EXPECT_EQ(drawn.argb(9, 0), zqtest::kBlack);
}

TEST_F(MXPExtensionImageScaling, OldSystemsStretchOnePixelAtTheLeftAndTopCaps) {
    auto profile = ui::DeviceProfile{};
    profile.systemVersion = "5.1";
    setProfile(profile);
    auto bubble =
        MXPExtension::safeResizableImageWithCapInsets(zqtest::filledImage(20, 10, zqtest::kRed), {3.7, 5.2, 1, 1});
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->capInsets(), (ui::EdgeInsets{3, 5, 6, 14}));
}

TEST_F(MXPExtensionImageScaling, LargeReductionsMatchTheDirectDraw) {
    // Smooth content, on which every good filter agrees: channels that
    // change slowly across and down, odd sides included.
    struct Case {
        const char* name;
        int width, height;
        double scale;
        ui::ImageOrientation orientation;
    };
    const Case kCases[] = {
        {"three halvings", 2401, 1601, 1, ui::ImageOrientation::up},
        {"two halvings, turned", 1001, 1499, 2, ui::ImageOrientation::right},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto bitmap = ui::Bitmap::create(c.width, c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                uint32_t red = static_cast<uint32_t>(255 * x / (c.width - 1));
                uint32_t green = static_cast<uint32_t>(255 * y / (c.height - 1));
                bitmap->setArgb(x, y, 0xFF000000u | red << 16 | green << 8 | 0x80);
            }
        }
        auto image = ui::Image::create(std::move(*bitmap), c.scale, c.orientation);
        auto scaled = MXPExtension::scaleWithMaxSize(image, 150);
        ASSERT_TRUE(scaled);

        auto direct = ui::BitmapContext::create(scaled->size(), ui::Screen::main().scale());
        ASSERT_TRUE(direct);
        direct->setInterpolationQuality(ui::InterpolationQuality::high);
        direct->drawImage(*image, ui::Rect(ui::Point{}, scaled->size()));
        const ui::Bitmap& expected = direct->bitmap();
        ASSERT_EQ(scaled->pixelWidth(), expected.width());
        ASSERT_EQ(scaled->pixelHeight(), expected.height());
        for (int y = 0; y < expected.height(); y += 7) {
            for (int x = 0; x < expected.width(); x += 7)
                ASSERT_TRUE(zqtest::argbNear(scaled->bitmap().argb(x, y), expected.argb(x, y), 3)) << x << "," << y;
        }
    }
}

} // namespace
