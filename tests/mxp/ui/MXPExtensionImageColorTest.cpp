#include "mxp/ui/MXPExtensionImageColor.h"
#include "mxp/ui/MXPExtensionImageLoading.h"

#include "PictureFixtures.h"

#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/image/ImageLibrary.h"
#include "support/TempAppHome.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

TEST(MXPExtensionImageColor, AverageOfATwoColourPicture) {
    auto bitmap = zqtest::filledBitmap(4, 2, zqtest::kRed);
    for (int y = 0; y < 2; ++y) {
        bitmap.setArgb(2, y, zqtest::kBlue);
        bitmap.setArgb(3, y, zqtest::kBlue);
    }
    ui::Color average = MXPExtension::averageColor(*ui::Image::create(std::move(bitmap)));
    EXPECT_DOUBLE_EQ(average.red, 0.5);
    EXPECT_DOUBLE_EQ(average.green, 0);
    EXPECT_DOUBLE_EQ(average.blue, 0.5);
    EXPECT_DOUBLE_EQ(average.alpha, 1);
}

TEST(MXPExtensionImageColor, AverageOfALargePictureDoesNotOverflow) {
    // 17 million white pixels: past what 32-bit sums hold.
    auto average = MXPExtension::averageColor(*zqtest::filledImage(4200, 4100, zqtest::kWhite));
    EXPECT_DOUBLE_EQ(average.red, 1);
    EXPECT_DOUBLE_EQ(average.blue, 1);
}

TEST(MXPExtensionImageColor, OnePixelOfAColour) {
    auto image = MXPExtension::imageWithColor(ui::Color::rgba(1, 0, 0, 0.5));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (ui::Size{1, 1}));
    EXPECT_EQ(image->scale(), 1);
    EXPECT_TRUE(zqtest::argbNear(image->bitmap().argb(0, 0), 0x80FF0000));
}

class MXPExtensionImageLoading : public ::testing::Test {
protected:
    MXPExtensionImageLoading() { ui::ImageLibrary::shared().setFolder(home_.root()); }
    ~MXPExtensionImageLoading() override { ui::ImageLibrary::resetForTesting(); }

    void write(const std::string& name, uint32_t argb) {
        auto png = ui::ImageEncoder::png(zqtest::filledBitmap(2, 2, argb));
        ASSERT_TRUE(png.ok());
        zqtest::writeFile(home_.root() / name, png.value());
    }

    zqtest::TempAppHome home_;
};

TEST_F(MXPExtensionImageLoading, ReadsTheFirstFileThatExists) {
    write("plain.png", zqtest::kRed);
    write("both.png", zqtest::kRed);
    write("both@2x.png", zqtest::kBlue);
    struct Case {
        const char* name;
        uint32_t argb;
        double scale;
    };
    for (const auto& c : {Case{"plain", zqtest::kRed, 1}, Case{"both", zqtest::kBlue, 2}}) {
        SCOPED_TRACE(c.name);
        auto image = MXPExtension::imageNamedNoCache(c.name);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->bitmap().argb(0, 0), c.argb);
        EXPECT_EQ(image->scale(), c.scale);
    }
    for (const char* missing : {"", "absent", "../plain"})
        EXPECT_FALSE(MXPExtension::imageNamedNoCache(missing)) << missing;
}

TEST_F(MXPExtensionImageLoading, NoCacheReadsTheFileAfresh) {
    write("icon.png", zqtest::kRed);
    ASSERT_TRUE(MXPExtension::imageNamedNoCache("icon"));
    write("icon.png", zqtest::kBlue);
    EXPECT_EQ(MXPExtension::imageNamedNoCache("icon")->bitmap().argb(0, 0), zqtest::kBlue);
}

TEST_F(MXPExtensionImageLoading, SdkPicturesComeFromTheResourceBundle) {
    write("resBundle.bundle/logo.png", zqtest::kGreen);
    auto image = MXPExtension::imageNamedForSDK("logo");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitmap().argb(0, 0), zqtest::kGreen);
    EXPECT_FALSE(MXPExtension::imageNamedForSDK("absent"));
}
