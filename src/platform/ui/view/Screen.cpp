#include "platform/ui/view/Screen.h"

namespace ui {

Screen& Screen::mutableMain() {
    static Screen screen;
    return screen;
}

const Screen& Screen::main() {
    return mutableMain();
}

void Screen::setMainProfile(const DeviceProfile& profile) {
    DeviceProfile checked = profile;
    // A scale below one would make hairlines wider than a point.
    if (!(checked.scale >= 1))
        checked.scale = 1;
    mutableMain().profile_ = checked;
}

void Screen::resetForTesting() {
    mutableMain().profile_ = DeviceProfile{};
}

} // namespace ui
