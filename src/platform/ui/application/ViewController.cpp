/*
 * Gives a screen its lazily loaded view, its place in a tree of containers and its appearance
 * cycle. The first view() call loads the view and then reports viewDidLoad(). Containers call
 * beginAppearanceTransition(), change the view hierarchy and call endAppearanceTransition(); both
 * pass down to children whose views lie inside this one. Parents own their children strongly
 * through children_, while children point back weakly through parent_, and adding and removing
 * keep the two sides matched.
 */
#include "platform/ui/application/ViewController.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/application/TabBarController.h"
#include "platform/ui/application/TabBarItem.h"
#include "platform/ui/application/TransitionCoordinator.h"
#include "platform/ui/view/View.h"

#include <algorithm>

namespace ui {

std::shared_ptr<ViewController> ViewController::create() {
    return std::shared_ptr<ViewController>(new ViewController);
}

ViewController::~ViewController() = default;

// The screen's own coordinator comes first, then the search climbs through the containers, so a
// nested child finds the transition that moves its ancestor.
std::shared_ptr<TransitionCoordinator> ViewController::transitionCoordinator() const {
    if (transitionCoordinator_)
        return transitionCoordinator_;
    auto parent = parent_.lock();
    return parent ? parent->transitionCoordinator() : nullptr;
}

std::shared_ptr<View> ViewController::view() {
    loadViewIfNeeded();
    return view_;
}

void ViewController::loadViewIfNeeded() {
    if (view_)
        return;
    auto protector = sharedController();
    // An override must call setView() before it asks for view(); until view_ is set, view() would
    // start loadView() again.
    loadView();
    // An override that set no view gets the plain one, so viewDidLoad() always finds a view.
    if (!view_)
        ViewController::loadView();
    observeMemoryWarnings();
    viewDidLoad();
}

void ViewController::loadView() {
    auto view = View::create(Screen::main().bounds());
    view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    setView(std::move(view));
}

void ViewController::setView(std::shared_ptr<View> view) {
    if (view_ == view)
        return;
    // The old view must stop naming this screen as its owner before it is let go.
    if (view_)
        view_->setOwningResponder({});
    view_ = std::move(view);
    // Weak, because the screen already owns the view.
    if (view_)
        view_->setOwningResponder(base::weakFrom(*this));
}

void ViewController::ownedViewWillLayout() {
    viewWillLayoutSubviews();
}

void ViewController::ownedViewDidLayout() {
    // Children are placed before the hook, so viewDidLayoutSubviews() sees their new frames.
    layoutChildViews();
    viewDidLayoutSubviews();
}

void ViewController::observeMemoryWarnings() {
    base::NotificationCenter::defaultCenter().addObserverSafely(base::weakFrom(*this),
                                                                kApplicationDidReceiveMemoryWarningNotification,
                                                                nullptr, [this](const base::Notification&) {
                                                                    // Checked at each warning, since setView() may have
                                                                    // taken the view away after the observer was
                                                                    // registered.
                                                                    if (isViewLoaded())
                                                                        didReceiveMemoryWarning();
                                                                });
}

void ViewController::setTitle(std::string title) {
    if (title_ == title)
        return;
    title_ = std::move(title);
    // Only items that already exist are updated; one made later starts with the current title.
    if (navigationItem_)
        navigationItem_->setTitle(title_);
    if (tabBarItem_)
        tabBarItem_->setTitle(title_);
}

std::shared_ptr<NavigationItem> ViewController::navigationItem() {
    if (!navigationItem_)
        navigationItem_ = NavigationItem::create(title_);
    return navigationItem_;
}

std::shared_ptr<TabBarItem> ViewController::tabBarItem() {
    if (!tabBarItem_)
        tabBarItem_ = TabBarItem::create(title_);
    return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) {
    tabBarItem_ = std::move(item);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    using enum AppearanceState;
    // Repeating the current direction does nothing, but turning round midway is allowed: a screen
    // that is Appearing and is told to disappear goes to Disappearing and ends in Disappeared,
    // without ever hearing did-appear.
    if (appearing ? (appearanceState_ == Appearing || appearanceState_ == Appeared)
                  : (appearanceState_ == Disappearing || appearanceState_ == Disappeared))
        return;
    auto protector = sharedController();
    if (appearing)
        loadViewIfNeeded();
    // Set before the hook, so a nested call in the same direction is ignored.
    appearanceState_ = appearing ? Appearing : Disappearing;
    appearanceAnimated_ = animated;
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);

    // Remembers who heard the begin, so the end reaches those same children even if views move in
    // between. Under a tab bar controller only the selected tab's view is in the hierarchy, so the
    // other tabs hear nothing.
    forwardedChildren_.clear();
    // A copy, because the hooks may add or remove children during the loop.
    auto children = children_;
    for (const auto& child : children) {
        const auto& childView = child->view_;
        if (childView && view_ && childView->isDescendantOf(view_.get())) {
            forwardedChildren_.push_back(child);
            child->beginAppearanceTransition(appearing, animated);
        }
    }
}

void ViewController::endAppearanceTransition() {
    using enum AppearanceState;
    auto protector = sharedController();
    if (appearanceState_ == Appearing) {
        appearanceState_ = Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearanceState_ == Disappearing) {
        appearanceState_ = Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        // An end without a begin is ignored.
        return;
    }
    // Emptied before the calls, so a transition begun inside one of them can fill a fresh list.
    // Children released since the begin are skipped.
    auto forwarded = std::move(forwardedChildren_);
    forwardedChildren_.clear();
    for (const auto& weak : forwarded) {
        if (auto child = weak.lock())
            child->endAppearanceTransition();
    }
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this || child->parent_.lock().get() == this)
        return;
    // The argument may refer to an entry in the old parent's list, which the removal below erases.
    auto protector = child;
    // A screen has one parent at a time, so it leaves the old one first and hears that move before
    // the new one.
    if (child->parent_.lock())
        child->removeFromParentViewController();
    child->willMoveToParentViewController(sharedController());
    children_.push_back(child);
    child->parent_ = sharedController();
}

void ViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent)
        return;
    // The parent's list may hold the last reference, and erasing it would destroy this screen in
    // the middle of the call.
    auto protector = sharedController();
    std::erase(parent->children_, protector);
    // Cleared before the hook, which then sees no parent.
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // Starts at the parent, so a navigation controller does not find itself.
    for (auto parent = parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(parent))
            return navigation;
    }
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto parent = parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(parent))
            return tabs;
    }
    return nullptr;
}

std::vector<std::shared_ptr<ViewController>>
ViewController::distinct(std::vector<std::shared_ptr<ViewController>> list) {
    std::vector<std::shared_ptr<ViewController>> result;
    for (auto& controller : list) {
        // For A, null, B, A the result is A, B.
        if (controller && std::find(result.begin(), result.end(), controller) == result.end())
            result.push_back(std::move(controller));
    }
    return result;
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
    if (view_) {
        if (auto superview = view_->superview())
            return superview;
    }
    return parentViewController();
}

} // namespace ui
