#pragma once

#include "platform/ui/view/Geometry.h"
#include "platform/ui/view/Touch.h"

#include <memory>

namespace ui {

class Window;

// Puts fingers on the screen for tests and scripted runs. Points are in
// screen coordinates; a new touch goes to the front-most shown window whose
// hit test finds a view there, as on the device. Time passes on the main run
// loop (advance()), so the injector needs the virtual clock: timers that a
// gesture starts fire at the right moments on the way.
class TouchInjector {
public:
    // How long a finger rests in a tap, and the pause between the taps of a
    // multiple tap.
    static constexpr double kTapDuration = 0.05;
    static constexpr double kTapGap = 0.1;

    void tap(Point point, int count = 1);
    void longPress(Point point, double duration);
    // `steps` moves spread evenly over `duration`.
    void drag(Point from, Point to, int steps = 10, double duration = 0.5);
    // A quick drag: 4 steps in 0.1 s.
    void swipe(Point from, Point to);
    // Two fingers 100 points apart across `center`, moved in 10 steps over
    // 0.5 s until their distance has been multiplied by `scale`.
    void pinch(Point center, double scale);

    // Building blocks for other sequences. touchDown answers nothing when no
    // window takes the point.
    std::shared_ptr<Touch> touchDown(Point point, int tapCount = 1);
    void touchMove(const std::shared_ptr<Touch>& touch, Point point);
    void touchUp(const std::shared_ptr<Touch>& touch);
    void touchCancel(const std::shared_ptr<Touch>& touch);
    // Moves several fingers in one event.
    void touchesMove(const Touches& touches, const std::vector<Point>& points);
    // Lets virtual time pass with the fingers where they are.
    static void wait(double seconds);

private:
    void change(const Touches& touches, TouchPhase phase, const std::vector<Point>& points);
    static std::shared_ptr<Window> windowAt(Point point);

    Touches down_;
};

} // namespace ui
