#include "platform/ui/view/Screen.h"

namespace ui {

void Screen::setMainProfile(const DeviceProfile& profile) {
    DeviceProfile checked = profile;
    // A scale below one would make hairlines wider than a point.
    if (!(checked.scale >= 1))
        checked.scale = 1;
    sharedInstance()->profile_ = checked;
}

} // namespace ui
