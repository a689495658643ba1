#pragma once

#include "platform/ui/application/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class NavigationBar;
class NavigationControllerDelegate;
class PanGestureRecognizer;
class TransitionCoordinator;

// A stack of screens under a navigation bar; the top one is shown.
//
// Every change of the stack (push, the pops, setViewControllers) made while
// the controller is on screen is a transition: the delegate hears will-show,
// the screen leaving hears will-disappear, the one coming will-appear, and
// when the transition is over (at once, or after
// TransitionDuration::kNavigation when animated) did-disappear, did-appear,
// the moves to and from the parent, and the delegate's did-show. Off screen
// the stack and the views change at once without appearance calls.
//
// One transition runs at a time, as on the platform: a change asked for
// while isTransitioning() is dropped with a warning (pops answer nothing).
// Callers that must not lose a change check isTransitioning() first or wait
// for did-show. The stack itself already reads as the new one during the
// transition.
//
// The interactive pop is a pan that starts within kEdgeWidth of the left
// edge; it pops the top screen as it moves, finishes when released past half
// the width or with a rightward flick, and otherwise puts the screen back.
// Its default delegate lets it begin only with two screens or more and no
// transition running; a delegate of the caller's own replaces that rule.
//
// Each transition on screen has a TransitionCoordinator, which the screens
// it moves find through transitionCoordinator() from their will-calls on.
class NavigationController : public ViewController {
public:
    static constexpr double kEdgeWidth = 20;
    // Points per second of a rightward flick that completes an interactive pop.
    static constexpr double kFlickVelocity = 500;

    static std::shared_ptr<NavigationController> create(const std::shared_ptr<ViewController>& root = nullptr);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
    // The new stack, without repeats; a screen already on the stack keeps
    // its place in the family and only moves, so a stack reordered to bring
    // a screen to the top is one transition to that screen.
    virtual void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    std::shared_ptr<ViewController> topViewController() const;
    // What presents over the controller when something does, else the top.
    std::shared_ptr<ViewController> visibleViewController() const;

    // A screen already on the stack is not pushed again.
    virtual void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // Nothing with the root alone on the stack.
    virtual std::shared_ptr<ViewController> popViewController(bool animated);
    // The screens taken off; none when `controller` is not on the stack.
    virtual std::vector<std::shared_ptr<ViewController>>
    popToViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    virtual std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);

    bool isTransitioning() const { return transitioning_; }

    // At the top of the view, below the status bar where the two meet.
    const std::shared_ptr<NavigationBar>& navigationBar() const { return navigationBar_; }
    bool isNavigationBarHidden() const;
    // Takes effect at once; the content takes the bar's place.
    void setNavigationBarHidden(bool hidden, bool animated = false);

    // Switch it off with setEnabled(false).
    std::shared_ptr<PanGestureRecognizer> interactivePopGestureRecognizer();

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadView() override;

protected:
    NavigationController();

    void layoutChildViews() override;

private:
    class EdgePan;
    class PopGate;

    // Replaces the stack, as a transition when on screen.
    void changeStack(std::vector<std::shared_ptr<ViewController>> stack, bool animated);
    bool refuseWhileTransitioning(const char* what) const;
    void updateBarItems();
    void layoutBar();
    Rect contentFrame() const;
    void placeTopView(const std::shared_ptr<ViewController>& top, const std::shared_ptr<ViewController>& below);

    void handlePopGesture(PanGestureRecognizer& recognizer);
    void beginInteractivePop();
    void endInteractivePop(bool complete, double remaining);
    // The transition is over: the screens no longer see the coordinator and
    // its completions run.
    void endCoordinator(const std::shared_ptr<TransitionCoordinator>& coordinator);

    std::shared_ptr<NavigationBar> navigationBar_;
    std::shared_ptr<EdgePan> popGesture_;
    std::shared_ptr<PopGate> popGate_;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    bool transitioning_ = false;
    // The screen an interactive pop is taking off, while it runs.
    std::shared_ptr<ViewController> poppingInteractively_;
};

} // namespace ui
