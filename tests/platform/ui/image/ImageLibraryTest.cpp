/*
 * Checks how the shared image library turns a name into a picture: which of several files wins,
 * how a cached lookup differs from an uncached one, and what stands in for missing art. The
 * library is reached through one shared object, so SetUp points it at a folder under a temporary
 * home and TearDown resets it for the next test. The lookups run against small one-colour files,
 * so scale and colour show which file was loaded.
 */
#include "../ImageFixtures.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/image/ImageLibrary.h"
#include "support/TempAppHome.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using ui::ImageLibrary;

namespace {

class ImageLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = home_.root() / "images";
        ImageLibrary::shared().setFolder(folder_);
    }
    void TearDown() override { ImageLibrary::resetForTesting(); }

    // Writes a 2 × 2 picture of `argb`, as PNG or JPEG by the name's type.
    void write(const std::string& name, uint32_t argb) {
        auto bitmap = zqtest::solidBitmap(2, 2, argb);
        bool jpeg = name.ends_with(".jpg");
        auto bytes = jpeg ? ui::ImageEncoder::jpeg(bitmap, 1).ensureOk() : ui::ImageEncoder::png(bitmap).ensureOk();
        zqtest::writeFile(folder_ / name, bytes);
    }

    zqtest::TempAppHome home_;
    std::filesystem::path folder_;
};

TEST_F(ImageLibraryTest, LooksUpDoubleScaleThenPngThenJpg) {
    write("both@2x.png", 0xFF0000FF);
    write("both.png", 0xFFFF0000);
    write("kinds.jpg", 0xFF00FF00);
    write("kinds.png", 0xFFFF0000);
    write("onlyjpg.jpg", 0xFF00FF00);
    write("plain.png", 0xFFFF0000);
    write("sub/inner.png", 0xFFFF0000);
    write("../outside.png", 0xFFFF0000);
    struct Case {
        const char* name;
        bool found;
        double scale;
        uint32_t argb;
    };
    // A name with a type is taken as it stands: plain.jpg is not found although plain.png exists.
    // Names that lead out of the folder fail even when the file is there, as ../outside.png is.
    const Case kCases[] = {
        {"both", true, 2, 0xFF0000FF},
        {"kinds", true, 1, 0xFFFF0000},
        {"onlyjpg", true, 1, 0xFF00FF00},
        {"plain", true, 1, 0xFFFF0000},
        {"plain.png", true, 1, 0xFFFF0000},
        {"plain.jpg", false, 0, 0},
        {"sub/inner", true, 1, 0xFFFF0000},
        {"missing", false, 0, 0},
        {"../outside", false, 0, 0},
        {"/etc/passwd", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto image = ImageLibrary::shared().imageNamedNoCache(c.name);
        ASSERT_EQ(image != nullptr, c.found);
        if (!image)
            continue;
        EXPECT_EQ(image->scale(), c.scale);
        EXPECT_LE(
            std::abs(static_cast<int>(image->bitmap().argb(1, 1) >> 8 & 0xFF) - static_cast<int>(c.argb >> 8 & 0xFF)),
            2);
    }
}

TEST_F(ImageLibraryTest, CachedLookupAndPlaceholders) {
    write("icon.png", 0xFFFF0000);
    auto first = ImageLibrary::shared().imageNamed("icon");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ImageLibrary::shared().imageNamed("icon"), first);
    // `first` is still held, so a different pointer proves that a second object was built.
    EXPECT_NE(ImageLibrary::shared().imageNamedNoCache("icon"), first);

    auto placeholder = ImageLibrary::shared().imageOrPlaceholder("no_such_art", ui::Size{20, 10});
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->size(), (ui::Size{20, 10}));
    EXPECT_EQ(placeholder->scale(), 2);
    const auto& pixels = placeholder->bitmap();
    EXPECT_EQ(pixels.argb(0, 0) >> 24, 0xFFu);
    // At scale 2 the picture is 40 × 20 pixels; (0, 0) lies on the border and (6, 3) in the fill.
    EXPECT_NE(pixels.argb(0, 0), pixels.argb(6, 3)) << "a border around the fill";
    EXPECT_EQ(ImageLibrary::placeholder("no_such_art", ui::Size{20, 10})->bitmap(), pixels);
    EXPECT_NE(ImageLibrary::placeholder("other", ui::Size{20, 10})->bitmap().argb(6, 3), pixels.argb(6, 3));
}

} // namespace
