/*
 * Chooses the layout size by platform type: simulators use the window size kept by the first
 * successful read, other platforms the resolution table's values for the device.
 */
#include "app/utils/ZQCScreenSize.h"

#include "app/utils/ZQCWindowSize.h"
#include "mxp/ui/Hardware.h"
#include "mxp/ui/Resolutions.h"

namespace {

bool runsOnSimulator() {
    auto type = Hardware::zqcPlatformType();
    return type == Hardware::kPlatformTypePhoneSimulator || type == Hardware::kPlatformTypePadSimulator;
}

} // namespace

int64_t ZQCScreenWidth() {
    return runsOnSimulator() ? getZQCWindowWidth() : Resolutions::currentDeviceResolutionWidth();
}

int64_t ZQCScreenHeight() {
    return runsOnSimulator() ? getZQCWindowHeight() : Resolutions::currentDeviceResolutionHeight();
}
