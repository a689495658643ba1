#pragma once

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationControllerDelegate.h"
#include "platform/ui/view/GestureRecognizerDelegate.h"

#include <memory>
#include <vector>

namespace base {
class Timer;
}

class ZQCSideMenuManager;

// The application's one navigation stack. A guard refuses, silently, a push
// or pop while another push, pop or back-swipe runs and for kReleaseDelay
// after it ends; it can never stay locked: a pop that moves nothing and a
// push the platform did not take release it at once, and a watchdog releases
// it kWatchdogDelay after the last lock whatever happened. A screen already
// on the stack is never pushed again. It closes an open side menu before a
// push and lets the side menu be dragged only while the root screen is shown
// outside visitor mode. Main thread only.
class ZQCNavigationController : public ui::NavigationController,
                                public ui::NavigationControllerDelegate,
                                public ui::GestureRecognizerDelegate {
public:
    static constexpr double kReleaseDelay = 0.15;
    static constexpr double kWatchdogDelay = 2;

    static std::shared_ptr<ZQCNavigationController> create(const std::shared_ptr<ui::ViewController>& root);
    ~ZQCNavigationController() override;

    void pushViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) override;
    std::shared_ptr<ui::ViewController> popViewController(bool animated) override;
    std::vector<std::shared_ptr<ui::ViewController>>
    popToViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) override;
    std::vector<std::shared_ptr<ui::ViewController>> popToRootViewController(bool animated) override;
    // Back to the tab bar at the root, past the guard; nothing when the root
    // is not the tab bar.
    std::vector<std::shared_ptr<ui::ViewController>> popToTopViewController(bool animated);

    bool isPushing() const { return isPushing_; }
    bool isPopping() const { return isPopping_; }
    bool isPopAnimating() const { return isPopAnimating_; }
    // No transition flag is set.
    bool canDoAction() const { return !isPushing_ && !isPopping_ && !isPopAnimating_; }
    // Releases the guard kReleaseDelay from now, replacing a pending release.
    void delayConstantTimeEnableLock();
    void enableLock();
    // For the start-up, right after creating the controller.
    void clearTransitionFlags() { isPushing_ = isPopping_ = false; }
    // Switches the back-swipe off for a top base screen that forbids it.
    void checkIfTopControllerSupportSlideBack();

    // The status bar: before its frame changes the bar's y is remembered
    // while it shows; when its orientation changed over a web page, the bar
    // is hidden or shown once and back, so that it lays itself out again.
    void statusBarFrameWillChanged();
    void statusBarDidChanged();
    double beginY() const { return beginY_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override;

    void navigationControllerWillShow(ui::NavigationController& controller, ui::ViewController& shown,
                                      bool animated) override;
    void navigationControllerDidShow(ui::NavigationController& controller, ui::ViewController& shown,
                                     bool animated) override;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer,
                                                        ui::GestureRecognizer& other) override;
    bool gestureRecognizerShouldBeRequiredToFailBy(ui::GestureRecognizer& recognizer,
                                                   ui::GestureRecognizer& other) override;

private:
    ZQCNavigationController() = default;

    void addObservers();
    bool refused() const { return !canDoAction(); }
    void lock(bool& flag);
    // Ends a pop that may have moved nothing.
    template <class Result> Result finishPop(Result result, bool moved);
    void handlePopGesture(ui::GestureRecognizer& recognizer);
    std::shared_ptr<ZQCSideMenuManager> sideMenu() const;
    void enableSideMenu(bool enable) const;

    bool isPushing_ = false;
    bool isPopping_ = false;
    bool isPopAnimating_ = false;
    double beginY_ = 0;
    std::shared_ptr<base::Timer> releaseTimer_;
    std::shared_ptr<base::Timer> watchdog_;
};
