#include "mxp/ui/MXPExtensionImageBlur.h"

#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class MXPExtensionImageBlur : public zqtest::DeviceTest {
protected:
    MXPExtensionImageBlur() {
        ui::DeviceProfile profile;
        profile.scale = 1;
        setProfile(profile);
    }
};

// A white dot in the middle of an opaque black square.
std::shared_ptr<const ui::Image> dot(int side) {
    auto bitmap = zqtest::filledBitmap(side, side, zqtest::kBlack);
    bitmap.setArgb(side / 2, side / 2, zqtest::kWhite);
    return ui::Image::create(std::move(bitmap));
}

uint32_t red(uint32_t argb) {
    return argb >> 16 & 0xFF;
}

TEST_F(MXPExtensionImageBlur, QuickBlurSpreadsADotAsThreeBoxPasses) {
    // Amount 0.05: a box of 3, three passes reach three pixels out.
    auto blurred = MXPExtension::blurredImage(*dot(15), 0.05);
    ASSERT_TRUE(blurred);
    const ui::Bitmap& pixels = blurred->bitmap();
    ASSERT_EQ(pixels.width(), 15);
    EXPECT_EQ(blurred->scale(), 1);
    uint32_t centre = red(pixels.argb(7, 7));
    EXPECT_GT(centre, 0u);
    EXPECT_LT(centre, 255u);
    EXPECT_GT(red(pixels.argb(10, 7)), 0u);
    EXPECT_EQ(red(pixels.argb(11, 7)), 0u);
    EXPECT_GT(red(pixels.argb(7, 4)), 0u);
    EXPECT_EQ(red(pixels.argb(7, 3)), 0u);
    // Symmetric, falling off from the middle.
    EXPECT_EQ(pixels.argb(6, 7), pixels.argb(8, 7));
    EXPECT_EQ(pixels.argb(7, 6), pixels.argb(7, 8));
    EXPECT_GT(red(pixels.argb(7, 7)), red(pixels.argb(8, 7)));
    EXPECT_GT(red(pixels.argb(8, 7)), red(pixels.argb(9, 7)));
}

TEST_F(MXPExtensionImageBlur, QuickBlurAmountsOutsideTheRangeTakeTheDefaultBox) {
    auto image = dot(61);
    auto byDefault = MXPExtension::blurredImage(*image, 0.5); // box of 21
    ASSERT_TRUE(byDefault);
    for (double amount : {-1.0, 1.5, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(amount);
        auto blurred = MXPExtension::blurredImage(*image, amount);
        ASSERT_TRUE(blurred);
        EXPECT_EQ(blurred->bitmap(), byDefault->bitmap());
    }
    EXPECT_NE(MXPExtension::blurredImage(*image, 0.25)->bitmap(), byDefault->bitmap());
    // Amount 0 is a box of one: the pixels as they were.
    EXPECT_EQ(MXPExtension::blurredImage(*image, 0)->bitmap(), image->bitmap());
}

TEST_F(MXPExtensionImageBlur, QuickBlurIsOpaque) {
    auto blurred = MXPExtension::blurredImage(*zqtest::filledImage(5, 5, 0x00000000), 0.1);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->bitmap().argb(2, 2), zqtest::kBlack);
}

TEST_F(MXPExtensionImageBlur, WithoutBlurOrSaturationOnlyTheTintApplies) {
    auto image = zqtest::filledImage(4, 4, zqtest::kBlue);
    auto plain = MXPExtension::applyBlurWithRadius(*image, 0, 3, std::nullopt, 1);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->bitmap(), image->bitmap());

    auto tinted = MXPExtension::applyBlurWithRadius(*image, 0, 3, ui::Color::rgba(1, 0, 0, 0.5), 1);
    ASSERT_TRUE(tinted);
    EXPECT_TRUE(zqtest::argbNear(tinted->bitmap().argb(2, 2), 0xFF800080));
}

TEST_F(MXPExtensionImageBlur, PanelBlurSpreadsAndKeepsTheSize) {
    // The translucent panels' settings: radius 13, three passes, clear
    // tint, saturation 1.8.
    // At scale 1 that is a box of 25, reaching 36 pixels out.
    auto bitmap = zqtest::filledBitmap(101, 101, zqtest::kBlack);
    for (int y = 40; y <= 60; ++y) {
        for (int x = 40; x <= 60; ++x)
            bitmap.setArgb(x, y, zqtest::kWhite);
    }
    auto image = ui::Image::create(std::move(bitmap));
    auto blurred = MXPExtension::applyBlurWithRadius(*image, 13, 3, ui::Color::clear(), 1.8);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->size(), image->size());
    const ui::Bitmap& pixels = blurred->bitmap();
    EXPECT_LT(red(pixels.argb(50, 50)), 255u);
    EXPECT_GT(red(pixels.argb(75, 50)), 0u);
    EXPECT_EQ(pixels.argb(75, 50), pixels.argb(25, 50));
    EXPECT_EQ(pixels.argb(0, 0), zqtest::kBlack);
}

TEST_F(MXPExtensionImageBlur, SaturationChangesColoursEvenWithoutBlur) {
    auto muted = zqtest::filledImage(4, 4, 0xFFC86464);
    auto grey = MXPExtension::applyBlurWithRadius(*muted, 0, 0, std::nullopt, 0);
    ASSERT_TRUE(grey);
    uint32_t pixel = grey->bitmap().argb(1, 1);
    EXPECT_EQ(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF);
    EXPECT_EQ(pixel >> 8 & 0xFF, pixel & 0xFF);

    auto vivid = MXPExtension::applyBlurWithRadius(*muted, 2, 3, std::nullopt, 1.8);
    ASSERT_TRUE(vivid);
    pixel = vivid->bitmap().argb(1, 1);
    EXPECT_GT(static_cast<int>(pixel >> 16 & 0xFF) - static_cast<int>(pixel >> 8 & 0xFF), 100);
}

TEST_F(MXPExtensionImageBlur, EffectShowsOnlyWhereTheMaskIsOpaque) {
    auto image = zqtest::filledImage(4, 2, zqtest::kRed);
    auto maskBitmap = ui::Bitmap::create(4, 2);
    for (int y = 0; y < 2; ++y) {
        maskBitmap->setArgb(0, y, zqtest::kWhite);
        maskBitmap->setArgb(1, y, zqtest::kWhite);
    }
    auto mask = ui::Image::create(std::move(*maskBitmap));
    auto result = MXPExtension::applyBlurWithRadius(*image, 0, 0, std::nullopt, 0, mask);
    ASSERT_TRUE(result);
    uint32_t left = result->bitmap().argb(0, 1);
    EXPECT_EQ(left >> 16 & 0xFF, left & 0xFF);
    EXPECT_EQ(result->bitmap().argb(3, 1), zqtest::kRed);
}

TEST_F(MXPExtensionImageBlur, RefusesWhatItCannotBlur) {
    // Under a point on a side.
    EXPECT_FALSE(
        MXPExtension::applyBlurWithRadius(*zqtest::filledImage(1, 1, zqtest::kRed, 2), 13, 3, std::nullopt, 1.8));
    // Wider than the box filter allows.
    EXPECT_FALSE(MXPExtension::applyBlurWithRadius(*zqtest::filledImage(4, 4, zqtest::kRed), 1000, 3, std::nullopt, 1));
}

} // namespace
