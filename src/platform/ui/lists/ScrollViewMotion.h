#pragma once

#include "platform/ui/lists/ScrollView.h"

#include <cstdint>

namespace ui {

// Content moving on its own: an animation to an offset, or what follows a
// release (deceleration, springing back, settling on a page).
struct ScrollView::Motion {
    enum class Kind { Animation, Deceleration };

    struct Axis {
        double from = 0;
        double to = 0;
        // Deceleration: the exponential's time constant in seconds.
        double timeConstant = 0;
        // Springing back: the resting point is the nearest allowed offset,
        // found again on each step as the inset may change meanwhile.
        bool springsBack = false;
    };

    Kind kind = Kind::Animation;
    uint64_t id = 0;
    double startTime = 0; // uptime
    double duration = 0;  // animations only
    Axis x;
    Axis y;
};

} // namespace ui
