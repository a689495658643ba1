#pragma once

#include "platform/ui/view/Responder.h"
#include "platform/ui/application/StatusBar.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;
class TransitionCoordinator;
class View;

// Where a screen is in its appearance cycle.
enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

// A screen: it owns a view, loaded on first use, and hears its life cycle.
//
// The view is made by loadView() (a plain screen-sized view unless a subclass
// makes another) the first time view() is asked for; viewDidLoad() follows
// once. Containers (navigation and tab bar controllers, presentations,
// windows) drive appearance with begin/endAppearanceTransition(): each
// screen hears will-appear, did-appear, will-disappear and did-disappear once
// per change, never twice in a row, and passes them on to its children whose
// views lie in its own view.
//
// The layout hooks viewWillLayoutSubviews() and viewDidLayoutSubviews() run
// around each layoutSubviews() of the screen's view, the default one or one
// that loadView() made; that view lays out again whenever it moves to or
// from a window.
//
// Presentation follows the platform: the outermost container of a screen
// presents, at most one screen at a time, which covers the window; a second
// presentation, or one whose presenter is not in a window, is refused with a
// warning and its completion is not called.
class ViewController : public Responder {
public:
    static std::shared_ptr<ViewController> create();
    ~ViewController() override;

    // The view, loaded on first use.
    std::shared_ptr<View> view();
    const std::shared_ptr<View>& viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded();
    // For loadView(): the view becomes this screen's, with this screen as
    // its next responder.
    void setView(std::shared_ptr<View> view);

    // Setting the title also titles the navigation item and the tab bar item.
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    std::shared_ptr<NavigationItem> navigationItem();
    std::shared_ptr<TabBarItem> tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item);

    // Life cycle hooks.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // Sent to every screen whose view is loaded when the system runs short
    // of memory.
    virtual void didReceiveMemoryWarning() {}

    // Appearance, for containers. Beginning loads the view when appearing.
    AppearanceState appearanceState() const { return appearanceState_; }
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // True during the appearance calls of a push, a pop, a presentation or a
    // dismissal that adds or removes this screen.
    bool isMovingToParentViewController() const { return movingToParent_; }
    bool isMovingFromParentViewController() const { return movingFromParent_; }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    // The navigation transition that moves this screen or one of its
    // containers, from the will-calls until it is over; null otherwise.
    std::shared_ptr<TransitionCoordinator> transitionCoordinator() const;

    // Children. Adding sends willMoveToParentViewController(this); the
    // container sends didMoveToParentViewController(this) when the child is
    // in place. Removing sends didMoveToParentViewController(null); the
    // container sends willMoveToParentViewController(null) first.
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(const std::shared_ptr<ViewController>& /*parent*/) {}
    virtual void didMoveToParentViewController(const std::shared_ptr<ViewController>& /*parent*/) {}
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    // The nearest container of that kind among the ancestors.
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // Modal presentation over the whole window, over TransitionDuration::kModal
    // when animated. The completion runs when the transition is over.
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this screen (or its outermost container) presents,
    // with everything presented above it, or else this screen itself when it
    // was presented.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    // The last screen of the chain of presentations that starts here; null
    // when this screen presents nothing.
    std::shared_ptr<ViewController> topPresentedViewController() const;

    // Status bar and rotation preferences.
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    virtual bool shouldAutorotate() const { return true; }
    virtual InterfaceOrientationMask supportedInterfaceOrientations() const {
        return InterfaceOrientations::AllButUpsideDown;
    }
    virtual void willRotateToInterfaceOrientation(InterfaceOrientation /*orientation*/, double /*duration*/) {}
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation /*from*/) {}

    // The view's superview, or else the parent screen.
    std::shared_ptr<Responder> nextResponder() const override;

    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

protected:
    ViewController() = default;

    std::shared_ptr<ViewController> sharedController() { return base::sharedFrom(*this); }
    // Containers place their children's views here; called between the two
    // layout hooks.
    virtual void layoutChildViews() {}
    // A list of screens for a container: without nulls, each screen once
    // (its first place).
    static std::vector<std::shared_ptr<ViewController>> distinct(std::vector<std::shared_ptr<ViewController>> list);

private:
    friend class NavigationController;
    friend class TabBarController;
    friend class View;

    // The outermost container: the screen that presents for this one.
    std::shared_ptr<ViewController> presentationHost() const;
    void finishDismissal(const std::vector<std::shared_ptr<ViewController>>& chain);
    void observeMemoryWarnings();
    // Called by the view around its layoutSubviews(): the will-hook, then
    // the children's views and the did-hook.
    void ownedViewWillLayout();
    void ownedViewDidLayout();

    std::shared_ptr<View> view_;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;

    AppearanceState appearanceState_ = AppearanceState::Disappeared;
    bool appearanceAnimated_ = false;
    // The children that heard the begin and wait for the end.
    std::vector<std::weak_ptr<ViewController>> forwardedChildren_;
    bool movingToParent_ = false;
    bool movingFromParent_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    // Set on the container running the transition.
    std::shared_ptr<TransitionCoordinator> transitionCoordinator_;

    std::vector<std::shared_ptr<ViewController>> children_;
    std::weak_ptr<ViewController> parent_;

    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    bool presentationBusy_ = false;
};

} // namespace ui
