#pragma once

// Small generated pictures and a clean device profile for the picture and
// device tests.

#include "mxp/ui/Hardware.h"
#include "mxp/ui/Resolutions.h"

#include "platform/ui/ImageFixtures.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/view/Screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace zqtest {

// `width` × `height` of `argb`.
inline ui::Bitmap filledBitmap(int width, int height, uint32_t argb) {
    auto bitmap = ui::Bitmap::create(width, height);
    bitmap->fill(ui::Color::rgb255(static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF),
                                   static_cast<int>(argb & 0xFF), (argb >> 24) / 255.0));
    return std::move(*bitmap);
}

inline std::shared_ptr<const ui::Image> filledImage(int width, int height, uint32_t argb, double scale = 1) {
    return ui::Image::create(filledBitmap(width, height, argb), scale);
}

// Each of the four 8-bit channels within `tolerance` of the expected.
inline ::testing::AssertionResult argbNear(uint32_t actual, uint32_t expected, int tolerance = 1) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>(actual >> shift & 0xFF);
        int e = static_cast<int>(expected >> shift & 0xFF);
        if (a - e > tolerance || e - a > tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// Every test starts from the default pad and forgets what the device
// helpers fixed at first use.
class DeviceTest : public ::testing::Test {
protected:
    DeviceTest() { reset(); }
    ~DeviceTest() override { reset(); }

    static void setProfile(const ui::DeviceProfile& profile) {
        ui::Screen::setMainProfile(profile);
        Hardware::resetForTesting();
        Resolutions::resetForTesting();
    }
    static ui::DeviceProfile phone(ui::Size size, double scale, const char* machine = "iPhone7,2",
                                   const char* version = "8.4") {
        ui::DeviceProfile profile;
        profile.name = "phone";
        profile.size = size;
        profile.scale = scale;
        profile.idiom = ui::UserInterfaceIdiom::Phone;
        profile.machine = machine;
        profile.systemVersion = version;
        return profile;
    }

private:
    static void reset() {
        ui::Screen::resetForTesting();
        Hardware::resetForTesting();
        Resolutions::resetForTesting();
    }
};

} // namespace zqtest
