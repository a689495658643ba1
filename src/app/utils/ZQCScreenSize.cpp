#include "app/utils/ZQCScreenSize.h"

#include "app/utils/ZQCWindowSize.h"
#include "mxp/ui/Hardware.h"
#include "mxp/ui/Resolutions.h"

namespace {

bool onSimulator() {
    auto type = Hardware::zqcPlatformType();
    return type == Hardware::kPlatformTypePhoneSimulator || type == Hardware::kPlatformTypePadSimulator;
}

} // namespace

int64_t ZQCScreenWidth() {
    return onSimulator() ? getZQCWindowWidth() : Resolutions::currentDeviceResolutionWidth();
}

int64_t ZQCScreenHeight() {
    return onSimulator() ? getZQCWindowHeight() : Resolutions::currentDeviceResolutionHeight();
}
