#pragma once

#include "platform/ui/view/View.h"

namespace ui {

class Event;
class TouchDispatcher;
class ViewController;

// The root of a view tree shown on the screen. Windows start hidden;
// makeKeyAndVisible() shows one and makes it the key window, the one that
// takes keyboard focus. Higher levels lie above lower ones.
//
// A window routes the touches that began in it (sendEvent) and runs the
// layout pass on the run-loop turn after a view in it asked for layout.
// Whoever shows a window keeps it: the window list holds windows weakly.
class Window : public View {
public:
    static constexpr double LevelNormal = 0;
    static constexpr double LevelStatusBar = 1000;
    static constexpr double LevelAlert = 2000;
    // Posted, with the window as the object, after a layout pass the run
    // loop ran for it (the screen has changed).
    static constexpr const char* kDidLayoutNotification = "ZQWindowDidLayoutNotification";
    // Posted, with the window as the object, when a window has become the
    // key window (after its becomeKeyWindow()).
    static constexpr const char* kDidBecomeKeyNotification = "UIWindowDidBecomeKeyNotification";

    // Screen-sized.
    static std::shared_ptr<Window> create();
    static std::shared_ptr<Window> create(const Rect& frame);
    ~Window() override;

    // The process-wide key window.
    static std::shared_ptr<Window> keyWindow();

    double windowLevel() const { return level_; }
    void setWindowLevel(double level) { level_ = level; }

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    virtual void becomeKeyWindow() {}
    virtual void resignKeyWindow() {}

    // The view that fills the window: the root screen's view. Replacing it
    // removes the old one.
    std::shared_ptr<View> rootView() const { return rootView_.lock(); }
    void setRootView(const std::shared_ptr<View>& view);

    // The screen whose view fills the window; the window keeps it. It
    // appears when set on a shown window, or when the window is shown.
    const std::shared_ptr<ViewController>& rootViewController() const { return rootViewController_; }
    void setRootViewController(const std::shared_ptr<ViewController>& controller);

    // Delivers the touches of `event` that belong to this window to gesture
    // recognisers and views.
    void sendEvent(const Event& event);

    std::shared_ptr<Responder> firstResponder() const { return firstResponder_.lock(); }

    Point convertPointFromScreen(Point point) const;
    Point convertPointToScreen(Point point) const;

protected:
    explicit Window(const Rect& frame);

private:
    friend class View;

    static std::shared_ptr<Window> finishCreating(std::shared_ptr<Window> window);
    void scheduleLayoutPass();
    // Focus cannot stay in a subtree that leaves the window.
    void dropFirstResponderWithin(const View& view);
    // Takes the focus without asking the view that has it.
    void dropFirstResponder();

    double level_ = LevelNormal;
    bool layoutScheduled_ = false;
    std::weak_ptr<Responder> firstResponder_;
    std::weak_ptr<View> rootView_;
    std::shared_ptr<ViewController> rootViewController_;
    std::shared_ptr<TouchDispatcher> dispatcher_;
};

} // namespace ui
