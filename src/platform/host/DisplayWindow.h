#pragma once

#include "platform/base/Result.h"
#include "platform/host/ScreenChangeTrigger.h"
#include "platform/ui/view/Geometry.h"
#include "platform/ui/view/Touch.h"

#include <functional>
#include <memory>

namespace base {
class Timer;
}

union _XEvent;

namespace host {

// The screen in a window on the X display (the one DISPLAY names).
//
// The window shows every shown ui window, redrawn after each layout pass
// (one picture per run-loop turn) and repainted from that picture when the
// display asks. Its size is the screen's in points times the screen's scale,
// or the largest smaller scale at which it fits on the display. The first
// mouse button is a finger: press, drag and release become a touch that
// begins, moves and ends at that point of the screen. Keys type into the
// text input being edited: characters, BackSpace deletes backwards, Return
// (or Enter) presses the return key. Closing the window calls `onClose`.
//
// The main run loop waits on timers and dispatched work only, so the
// connection is not watched directly: a repeating timer reads whatever the
// display has sent 60 times a second, in every run-loop mode (touches must
// arrive while a list is being dragged). The loop still sleeps in between.
class DisplayWindow {
public:
    static constexpr double kPollInterval = 1.0 / 60;

    // Opens the window on the main run loop; an error saying why when there
    // is no display to open it on.
    static base::Result<std::unique_ptr<DisplayWindow>> open(std::function<void()> onClose);
    ~DisplayWindow();
    DisplayWindow(const DisplayWindow&) = delete;
    DisplayWindow& operator=(const DisplayWindow&) = delete;

    // The largest scale, at most `preferred`, at which `points` fits into
    // `available` pixels.
    static double fittingScale(ui::Size points, double preferred, ui::Size available);

    // Pixels per point in the window.
    double scale() const { return scale_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    // The X window's id, for tools that look at it from outside.
    unsigned long windowId() const;
    // Pictures of the screen drawn so far.
    int framesDrawn() const { return framesDrawn_; }

    // Redraws on the next run-loop turn.
    void requestDraw() { trigger_.request(); }
    // Handles every event the display has sent; the timer calls it.
    // `onClose` runs in here and must leave the window alive.
    void processEvents();

private:
    struct Connection;

    DisplayWindow(std::unique_ptr<Connection> connection, double scale, int width, int height,
                  std::function<void()> onClose);
    void draw();
    // Puts the last picture on the display.
    void present();
    void handle(_XEvent& event);
    // The first mouse button, at a point of the window in pixels.
    void finger(ui::TouchPhase phase, ui::Point pixel);
    void key(_XEvent& event);

    std::unique_ptr<Connection> connection_;
    double scale_;
    int width_;
    int height_;
    std::function<void()> onClose_;
    int framesDrawn_ = 0;
    std::shared_ptr<base::Timer> poll_;
    // Last: it calls into the members above.
    ScreenChangeTrigger trigger_;
};

} // namespace host
