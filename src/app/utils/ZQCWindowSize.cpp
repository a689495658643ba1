/*
 * Reads the window's size on demand and keeps each side in a file-wide variable once it is not
 * zero. Later calls return the kept number without looking at the window.
 */
#include "app/utils/ZQCWindowSize.h"

#include "mxp/ui/Hardware.h"
#include "mxp/ui/Resolutions.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationDelegate.h"
#include "platform/ui/view/Window.h"

namespace {

// Zero means not yet known, so a call made before there is a window returns 0 and the next call
// tries again.
int64_t keptWidth = 0;
int64_t keptHeight = 0;

// The application delegate's window, which has its size before it is shown;
// the key window when the delegate has none.
ui::Size windowSize() {
    const auto& delegate = ui::Application::shared().delegate();
    auto window = delegate ? delegate->window() : nullptr;
    if (!window)
        window = ui::Application::shared().keyWindow();
    return window ? window->frame().size : ui::Size{};
}

} // namespace

int64_t getZQCWindowWidth() {
    if (keptWidth == 0)
        keptWidth = static_cast<int64_t>(windowSize().width);
    return keptWidth;
}

int64_t getZQCWindowHeight() {
    // Filled apart from the width: if the window changes between the two first calls, the sides
    // come from different moments.
    if (keptHeight == 0)
        keptHeight = static_cast<int64_t>(windowSize().height);
    return keptHeight;
}

int64_t getZQCScreenWidth() {
    uint32_t platform = Hardware::zqcPlatformType();
    if (platform == Hardware::kPlatformTypePhoneSimulator || platform == Hardware::kPlatformTypePadSimulator)
        return getZQCWindowWidth();
    return Resolutions::currentDeviceResolutionWidth();
}

void resetZQCWindowSizeForTesting() {
    keptWidth = 0;
    keptHeight = 0;
}
