/*
 * Checks small helpers for shortening counts, reporting the screen size and handling pictures. The
 * count checks are plain tables of input and expected text. The picture checks capture a view of
 * one solid colour, save it, read the file back and compare a pixel, so capturing, encoding and
 * decoding are covered together.
 */
#include "app/uifoundation/ZQCUtility.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "support/TestFiles.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/FileManager.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageDecoder.h"

#include "app/support/AppTestHome.h"
#include "platform/base/AppHome.h"
#include "platform/ui/image/PhotoAlbum.h"

#include <gtest/gtest.h>

namespace {

TEST(ZQCConversionUtility, ShortCounts) {
    struct Case {
        int32_t count;
        const char* text;
    };
    // Above 9999 the count is given in units of 10000. The decimal is left out when the thousands
    // digit is 0, so 10999 gives "1w". Otherwise the value is rounded to one decimal, so 19999
    // becomes "2.0w" while exactly 20000 gives "2w". Negative counts read as "0".
    const Case kCases[] = {
        {-5, "0"},         {0, "0"},          {9999, "9999"},      {10000, "1w"}, {10999, "1w"},
        {12345, "1.2w"},   {15000, "1.5w"},   {19999, "2.0w"},     {20000, "2w"}, {99999, "10.0w"},
        {105000, "10.5w"}, {1000000, "100w"}, {1234567, "123.5w"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(ZQCConversionUtility::numberConversion(c.count), c.text);
    }
    struct LongCase {
        uint64_t count;
        const char* text;
    };
    // This variant cuts off instead of rounding: 123456 gives "12w" and 9999999 stays at "999w".
    // From 10000000 on the unit is "kw", so 123456789 gives "12kw".
    const LongCase kLongCases[] = {
        {9999, "9999"}, {10000, "1w"}, {123456, "12w"}, {9999999, "999w"}, {10000000, "1kw"}, {123456789, "12kw"},
    };
    for (const auto& c : kLongCases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(ZQCConversionUtility::numConversion(c.count), c.text);
    }
}

class UtilityScreenTest : public zqtest::ScreenTest {};

TEST_F(UtilityScreenTest, ResolutionOfTheRetinaPadOnWiFi) {
    auto params = ZQCScreenResolutionUtil::screenResolutionParam();
    // The values are kept as text, so they are compared as strings.
    EXPECT_EQ(MXPExtension::stringAtPath(params, "scr_w"), std::optional<std::string>("640"));
    EXPECT_EQ(MXPExtension::stringAtPath(params, "scr_h"), std::optional<std::string>("960"));
    EXPECT_EQ(MXPExtension::stringAtPath(params, "q_type"), std::optional<std::string>("100"));
}

TEST_F(UtilityScreenTest, PicturesScaleCaptureAndSaveAsPng) {
    auto view = ui::View::create({0, 0, 40, 20});
    // One solid colour, so scaling cannot change the pixel checked at the end.
    view->setBackgroundColor(ui::Color::hex(0xff0000));
    auto captured = ZQCImageUtility::captureImagfeFromView(*view);
    ASSERT_NE(captured, nullptr);
    EXPECT_EQ(captured->size(), (ui::Size{40, 20}));
    auto half = ZQCImageUtility::scaleImage(*captured, 0.5f);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->size(), (ui::Size{20, 10}));

    zqtest::TempFolder folder;
    auto path = folder.path() / "shot.png";
    ASSERT_TRUE(ZQCImageUtility::saveImageToPngFile(*half, path).ok());
    // The last argument limits the read to 1 MiB, far more than so small a picture needs.
    auto bytes = base::FileManager::readFile(path, 1 << 20);
    ASSERT_TRUE(bytes.ok());
    auto decoded = ui::ImageDecoder::decode(bytes.value());
    ASSERT_NE(decoded, nullptr);
    // The alpha byte comes first: the colour 0xff0000 is opaque and reads back as 0xffff0000. The
    // point (5, 5) lies inside the halved 20 by 10 picture.
    EXPECT_EQ(decoded->bitmap().argb(5, 5), 0xffff0000u);
    // The folder "missing" does not exist. Saving must report a failure and not create it.
    EXPECT_FALSE(ZQCImageUtility::saveImageToPngFile(*half, folder.path() / "missing" / "shot.png").ok());
}

} // namespace

namespace {

TEST_F(UtilityScreenTest, PicturesGoToTheAlbumOfTheAppHomeWithoutReplacingOthers) {
    // A home of its own, so that the album's numbering starts at 0001.
    zqtest::AppTestHome home;
    auto view = ui::View::create({0, 0, 8, 6});
    view->setBackgroundColor(ui::Color::hex(0x00ff00));
    auto picture = ZQCImageUtility::captureImagfeFromView(*view);
    ASSERT_NE(picture, nullptr);
    ZQCImageUtility::saveImageToAlbum(*picture);
    // The same picture again: it must get the next number, 0002, and leave the first file in
    // place.
    ZQCImageUtility::saveImageToAlbum(*picture);
    const auto folder = ui::PhotoAlbum::folder();
    // The album lies directly below the root of the current home, not somewhere outside it.
    EXPECT_EQ(folder.parent_path(), base::AppHome::current()->root());
    for (const char* name : {"IMG_0001.png", "IMG_0002.png"}) {
        SCOPED_TRACE(name);
        auto bytes = base::FileManager::readFile(folder / name, 1 << 20);
        ASSERT_TRUE(bytes.ok());
        auto decoded = ui::ImageDecoder::decode(bytes.value());
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->bitmap().argb(2, 2), 0xff00ff00u);
    }
}

} // namespace
