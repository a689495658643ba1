/*
 * Plays finger gestures by building them from touches going down, moving and lifting, with waits
 * on the main run loop in between. Each step passes through change(), which updates the touches
 * and sends one event to each window where something changed. The fingers now on the screen are
 * kept in down_; a touch that is not in it is ignored.
 */
#include "platform/ui/view/TouchInjector.h"

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/view/Event.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <algorithm>

namespace ui {

namespace {

// 0 gives `from` and 1 gives `to`: between x = 10 and x = 50, a fraction of 0.25 gives 20.
Point between(Point from, Point to, double fraction) {
    return {from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction};
}

} // namespace

void TouchInjector::wait(double seconds) {
    base::RunLoop::main().advance(seconds);
}

std::shared_ptr<Window> TouchInjector::windowAt(Point point) {
    for (const auto& window : WindowList::shared().visibleWindowsFrontToBack()) {
        // The point is converted anew for each window, since each has its own coordinates.
        if (window->hitTest(window->convertPointFromScreen(point), nullptr))
            return window;
    }
    return nullptr;
}

std::shared_ptr<Touch> TouchInjector::touchDown(Point point, int tapCount) {
    auto window = windowAt(point);
    if (!window)
        return nullptr;
    auto touch = Touch::create(window->convertPointFromScreen(point), tapCount, base::Clock::current().uptime());
    // The window is fixed at once so that the event goes to it.
    touch->window_ = window;
    // Must come before change(), which skips touches that are not in down_.
    down_.push_back(touch);
    change({touch}, TouchPhase::Began, {point});
    return touch;
}

void TouchInjector::touchMove(const std::shared_ptr<Touch>& touch, Point point) {
    change({touch}, TouchPhase::Moved, {point});
}

void TouchInjector::touchesMove(const Touches& touches, const std::vector<Point>& points) {
    change(touches, TouchPhase::Moved, points);
}

void TouchInjector::touchUp(const std::shared_ptr<Touch>& touch) {
    // With no points given, the finger lifts where it last was.
    change({touch}, TouchPhase::Ended, {});
}

void TouchInjector::touchCancel(const std::shared_ptr<Touch>& touch) {
    change({touch}, TouchPhase::Cancelled, {});
}

void TouchInjector::change(const Touches& touches, TouchPhase phase, const std::vector<Point>& points) {
    double now = base::Clock::current().uptime();
    std::vector<std::shared_ptr<Window>> windows;
    for (size_t i = 0; i < touches.size(); ++i) {
        const auto& touch = touches[i];
        auto window = touch ? touch->window() : nullptr;
        // Skips a null touch, one whose window is gone, and one that has already lifted or been
        // cancelled.
        if (!window || std::find(down_.begin(), down_.end(), touch) == down_.end())
            continue;
        // A touch without a matching point keeps its place, so `points` may be shorter than
        // `touches`.
        Point location = i < points.size() ? window->convertPointFromScreen(points[i]) : touch->locationInView(nullptr);
        touch->update(phase, location, now);
        // Each window is listed once, so two fingers moved together in it arrive in one event.
        if (std::find(windows.begin(), windows.end(), window) == windows.end())
            windows.push_back(window);
    }
    // Fingers that did not change are in the event too, standing still.
    for (const auto& other : down_) {
        if (std::find(touches.begin(), touches.end(), other) == touches.end())
            other->update(TouchPhase::Stationary, other->locationInView(nullptr), now);
    }
    for (const auto& window : windows) {
        Touches inWindow;
        for (const auto& touch : down_) {
            if (touch->window() == window)
                inWindow.push_back(touch);
        }
        window->sendEvent(Event(now, std::move(inWindow)));
    }
    // Done after sending, so that the last event still carries the lifted finger with its final
    // phase.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        std::erase_if(down_,
                      [&](const auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
}

void TouchInjector::tap(Point point, int count) {
    for (int i = 1; i <= count; ++i) {
        // The tap's number becomes the touch's tap count. For a count of 2 the fingers go down at
        // 0 and 0.15 s and lift at 0.05 and 0.2 s; no gap follows the last tap.
        auto touch = touchDown(point, i);
        if (!touch)
            return;
        wait(kTapDuration);
        touchUp(touch);
        if (i < count)
            wait(kTapGap);
    }
}

void TouchInjector::longPress(Point point, double duration) {
    auto touch = touchDown(point);
    if (!touch)
        return;
    wait(duration);
    touchUp(touch);
}

void TouchInjector::drag(Point from, Point to, int steps, double duration) {
    auto touch = touchDown(from);
    if (!touch)
        return;
    // Zero or negative steps would break the divisions below; one step jumps straight to `to`.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        // The wait comes before the move, so the first move is already one interval after the
        // touch and the lift follows the last move at once. Four steps in 0.1 s means a move each
        // 0.025 s.
        wait(duration / steps);
        touchMove(touch, between(from, to, static_cast<double>(i) / steps));
    }
    touchUp(touch);
}

void TouchInjector::swipe(Point from, Point to) {
    drag(from, to, 4, 0.1);
}

void TouchInjector::pinch(Point center, double scale) {
    constexpr double kStartDistance = 100;
    constexpr int kSteps = 10;
    constexpr double kDuration = 0.5;
    auto first = touchDown(Point{center.x - kStartDistance / 2, center.y});
    auto second = touchDown(Point{center.x + kStartDistance / 2, center.y});
    if (!first || !second)
        return;
    for (int i = 1; i <= kSteps; ++i) {
        wait(kDuration / kSteps);
        // Half the distance at step i, growing evenly from 50. With a scale of 2, step 5 gives 75
        // (fingers 150 apart) and step 10 gives 100 (200 apart).
        double half = kStartDistance * (1 + (scale - 1) * i / kSteps) / 2;
        touchesMove({first, second}, {Point{center.x - half, center.y}, Point{center.x + half, center.y}});
    }
    // The fingers lift in two events; in the first, the second finger is still down and
    // stationary.
    touchUp(first);
    touchUp(second);
}

} // namespace ui
