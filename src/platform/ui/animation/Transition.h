#pragma once

#include "platform/ui/view/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class View;

// How long screen changes take when animated, in seconds.
struct TransitionDuration {
    static constexpr double kNavigation = 0.35; // push and pop
    static constexpr double kModal = 0.3;       // present and dismiss
};

// One view's part in a screen change: its frame moves from `from` to `to`.
struct TransitionMove {
    std::shared_ptr<View> view;
    Rect from;
    Rect to;

    // Comes in from `offset` away and lands where the view is now.
    static TransitionMove in(const std::shared_ptr<View>& view, Point offset);
    // Leaves by `offset` from where the view is now.
    static TransitionMove out(const std::shared_ptr<View>& view, Point offset);
};

// Plays a screen change and runs `finish` when it is over. Not animated (or
// lasting no time), the views take their end frames and `finish` runs at
// once. Animated, the views start at their `from` frames and slide to their
// `to` frames in one view animation of `duration` seconds, which runs in
// every run-loop mode, so a list being dragged does not hold a transition
// up, and keeps the moving views from taking touches. `finish` runs when
// that animation is over: when the clock reaches the duration, or on the
// next run-loop turn when nothing had to move or view animations are off.
//
// Every screen transition of the layer goes through here.
void runTransition(bool animated, double duration, const std::vector<TransitionMove>& moves,
                   std::function<void()> finish);

} // namespace ui
