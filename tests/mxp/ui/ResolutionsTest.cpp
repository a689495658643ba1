#include "mxp/ui/Resolutions.h"

#include "PictureFixtures.h"

#include <gtest/gtest.h>

using ui::Size;

namespace {

class ResolutionsTest : public zqtest::DeviceTest {
protected:
    static ui::DeviceProfile pad(Size size, double scale) {
        ui::DeviceProfile profile;
        profile.size = size;
        profile.scale = scale;
        return profile;
    }
};

TEST_F(ResolutionsTest, SizeTablesOfEveryType) {
    struct Case {
        uint32_t type;
        Size size, iphoneOnly;
    };
    const Case kCases[] = {
        {0, {0, 0}, {0, 0}},           {1, {320, 480}, {320, 480}},
        {2, {640, 960}, {640, 960}},   {3, {640, 1136}, {640, 1136}},
        {4, {1024, 768}, {320, 480}},  {5, {2048, 1536}, {640, 960}},
        {6, {750, 1334}, {750, 1334}}, {7, {1242, 2208}, {1242, 2208}},
        {8, {640, 1136}, {640, 1136}}, {9, {1125, 2001}, {1125, 2001}},
        {10, {0, 0}, {0, 0}},          {1000, {0, 0}, {0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Resolutions::sizeForResolution(c.type), c.size);
        EXPECT_EQ(Resolutions::iphoneOnlySizeForResolution(c.type), c.iphoneOnly);
    }
}

TEST_F(ResolutionsTest, TypeAndPointSizesOfEachScreen) {
    struct Case {
        const char* name;
        ui::DeviceProfile profile;
        uint32_t type;
        int64_t width, height;
    };
    const Case kCases[] = {
        {"3.5-inch phone", phone({320, 480}, 1), 1, 320, 480},
        {"3.5-inch retina phone", phone({320, 480}, 2), 2, 320, 480},
        {"4-inch phone", phone({320, 568}, 2), 3, 320, 568},
        {"pad", pad({768, 1024}, 1), 4, 768, 1024},
        {"retina pad", pad({768, 1024}, 2), 5, 768, 1024},
        {"retina pad held sideways", pad({1024, 768}, 2), 5, 1024, 768},
        {"4.7-inch phone", phone({375, 667}, 2), 6, 375, 667},
        {"5.5-inch phone", phone({414, 736}, 3), 7, 414, 736},
        {"5.5-inch phone zoomed", phone({375, 667}, 3), 9, 375, 667},
        {"phone of an unknown screen", phone({320, 480}, 3), 0, 0, 0},
        {"large pad", pad({1024, 1366}, 2), 0, 1024, 1366},
        {"pad of fractional width", pad({767.9, 1024}, 3), 0, 767, 1024},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        setProfile(c.profile);
        EXPECT_EQ(Resolutions::resolution(), c.type);
        EXPECT_EQ(Resolutions::resolutionSize(), Resolutions::sizeForResolution(c.type));
        EXPECT_EQ(Resolutions::resolutionIphoneOnly(), Resolutions::iphoneOnlySizeForResolution(c.type));
        EXPECT_EQ(Resolutions::currentDeviceResolutionWidth(), c.width);
        EXPECT_EQ(Resolutions::currentDeviceResolutionHeight(), c.height);
    }
}

TEST_F(ResolutionsTest, PadSizesAreKeptFromTheFirstCall) {
    setProfile(pad({1024, 768}, 2));
    EXPECT_EQ(Resolutions::currentDeviceResolutionWidth(), 1024);
    EXPECT_EQ(Resolutions::currentDeviceResolutionHeight(), 768);
    // Turned upright later: the kept values stay.
    ui::Screen::setMainProfile(pad({768, 1024}, 2));
    EXPECT_EQ(Resolutions::currentDeviceResolutionWidth(), 1024);
    EXPECT_EQ(Resolutions::currentDeviceResolutionHeight(), 768);
}

TEST_F(ResolutionsTest, AnUnknownPhoneKeepsNothing) {
    setProfile(phone({320, 480}, 3));
    EXPECT_EQ(Resolutions::currentDeviceResolutionWidth(), 0);
    ui::Screen::setMainProfile(phone({375, 667}, 2));
    EXPECT_EQ(Resolutions::currentDeviceResolutionWidth(), 375);
}

TEST_F(ResolutionsTest, PadAndPhoneTablesDifferForThePad) {
    setProfile(pad({768, 1024}, 2));
    EXPECT_EQ(Resolutions::resolutionIphoneOnly(), (Size{640, 960}));
    EXPECT_EQ(Resolutions::resolutionSize(), (Size{2048, 1536}));
}

TEST_F(ResolutionsTest, RetinaMeansAScaleAboveOne) {
    EXPECT_TRUE(Resolutions::retinaResolution());
    setProfile(phone({320, 480}, 1));
    EXPECT_FALSE(Resolutions::retinaResolution());
}

} // namespace
