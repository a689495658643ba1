/*
 * Runs a stack of screens under a navigation bar. Push, pop and direct replacement all build a new
 * stack and hand it to changeStack(), which updates parents and bar items, then either swaps the
 * views at once or runs a transition. During a transition transitioning_ is set and further
 * changes are dropped with a message on stderr. Screen frames are derived from the bar's frame, so
 * the bar is laid out first wherever both may move.
 */
#include "platform/ui/application/NavigationController.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/NavigationControllerDelegate.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/application/TransitionCoordinator.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/animation/Transition.h"
#include "platform/ui/view/View.h"

#include <algorithm>
#include <cstdio>

namespace ui {

namespace {

using Stack = std::vector<std::shared_ptr<ViewController>>;

bool contains(const Stack& stack, const std::shared_ptr<ViewController>& controller) {
    return std::find(stack.begin(), stack.end(), controller) != stack.end();
}

// The screens of `from` that are not in `other`.
Stack without(const Stack& from, const Stack& other) {
    Stack result;
    for (const auto& controller : from) {
        if (!contains(other, controller))
            result.push_back(controller);
    }
    return result;
}

} // namespace

std::shared_ptr<NavigationController> NavigationController::create(const std::shared_ptr<ViewController>& root) {
    std::shared_ptr<NavigationController> controller(new NavigationController);
    if (root)
        controller->setViewControllers({root}, false);
    return controller;
}

// The bar exists before the view is loaded, so the stack can fill it and its hidden state can be
// set early.
NavigationController::NavigationController() : navigationBar_(NavigationBar::create()) {
}

NavigationController::~NavigationController() = default;

void NavigationController::loadView() {
    ViewController::loadView();
    auto root = view();
    root->addSubview(navigationBar_);
    // The callback captures a plain this, so the registration is tied to a weak reference to the
    // controller.
    navigationBar_->backButton()->addTarget(
        base::weakFrom(*this), [this](Control&, const Event&) { popViewController(true); },
        ControlEvent::TouchUpInside);
    root->addGestureRecognizer(interactivePopGestureRecognizer());
    // The bar stays clear of the status bar while the two meet.
    base::NotificationCenter::defaultCenter().addObserver(
        base::weakFrom(*this), kApplicationDidChangeStatusBarFrameNotification, nullptr,
        [this](const base::Notification&) { viewIfLoaded()->setNeedsLayout(); });
    // Placing the top screen reads the bar's frame, so the bar goes first. A stack set before
    // loading gets its top view here.
    layoutBar();
    placeTopView(topViewController(), nullptr);
}

void NavigationController::layoutBar() {
    auto root = viewIfLoaded();
    double top = 0;
    if (root->window()) {
        // Measured in window coordinates. If the status bar ends at 20, a root view starting at 0
        // puts the bar at 20, while one already starting at 20 puts it at 0. Without a window the
        // bar stays at the top.
        auto statusBarBottom = Application::shared().statusBarFrame().maxY();
        top = std::max(0.0, statusBarBottom - root->convertPointToView(Point{}, nullptr).y);
    }
    navigationBar_->setFrame(Rect(0, top, root->bounds().size.width, NavigationBar::kHeight));
}

Rect NavigationController::contentFrame() const {
    const auto& bounds = viewIfLoaded()->bounds();
    // With the bar at 20 and 44 high, content in a view 480 high starts at 64 and is 416 high. A
    // hidden bar gives the screen the full bounds, including the part under the status bar.
    auto top = navigationBar_->isHidden() ? 0 : navigationBar_->frame().maxY();
    return Rect(0, top, bounds.size.width, bounds.size.height - top);
}

void NavigationController::layoutChildViews() {
    layoutBar();
    // The bar has been laid out by now, but the screens' frames are left alone while this flag is
    // set.
    if (poppingInteractively_)
        return;
    if (auto top = topViewController(); top && top->isViewLoaded())
        top->viewIfLoaded()->setFrame(contentFrame());
}

void NavigationController::placeTopView(const std::shared_ptr<ViewController>& top,
                                        const std::shared_ptr<ViewController>& below) {
    // Before the view is loaded there is nothing to place into; loadView() places the top screen
    // later.
    if (!top || !isViewLoaded())
        return;
    auto topView = top->view();
    topView->setFrame(contentFrame());
    // The sibling must still be inside this view to serve as a reference. Otherwise the screen
    // goes directly under the bar, which thus stays in front.
    if (below && below->isViewLoaded() && below->viewIfLoaded()->superview() == viewIfLoaded())
        viewIfLoaded()->insertSubviewBelow(topView, below->viewIfLoaded());
    else
        viewIfLoaded()->insertSubviewBelow(topView, navigationBar_);
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return viewControllers().empty() ? nullptr : viewControllers().back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    // A presented screen covers the stack, so it wins over the top one.
    if (auto presented = topPresentedViewController())
        return presented;
    return topViewController();
}

bool NavigationController::isNavigationBarHidden() const {
    return navigationBar_->isHidden();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    if (navigationBar_->isHidden() == hidden)
        return;
    navigationBar_->setHidden(hidden);
    // contentFrame() dereferences the loaded view, so without one the new state waits for
    // loadView().
    if (isViewLoaded())
        layoutChildViews();
}

void NavigationController::updateBarItems() {
    std::vector<std::shared_ptr<NavigationItem>> items;
    // Same order as the stack: the last item becomes the bar's top item and the one before it
    // names the back button.
    for (const auto& controller : viewControllers())
        items.push_back(controller->navigationItem());
    navigationBar_->setItems(std::move(items));
}

bool NavigationController::refuseWhileTransitioning(const char* what) const {
    if (!transitioning_)
        return false;
    std::fprintf(stderr, "ui: %s dropped while a navigation transition is under way\n", what);
    return true;
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
    // The transition check comes last, so a null or already stacked screen is ignored without a
    // message.
    if (!controller || contains(viewControllers(), controller) || refuseWhileTransitioning("push"))
        return;
    auto stack = viewControllers();
    stack.push_back(controller);
    changeStack(std::move(stack), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    // The root screen cannot be popped; with fewer than two screens the result is null.
    if (viewControllers().size() < 2 || refuseWhileTransitioning("pop"))
        return nullptr;
    auto popped = topViewController();
    auto stack = viewControllers();
    stack.pop_back();
    changeStack(std::move(stack), animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>>
NavigationController::popToViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
    auto found = std::find(viewControllers().begin(), viewControllers().end(), controller);
    if (found == viewControllers().end() || refuseWhileTransitioning("pop"))
        return {};
    // Both parts are copied before the stack changes, since found points into it. Going to B in A,
    // B, C, D keeps A, B and returns C, D.
    Stack stack(viewControllers().begin(), found + 1);
    Stack popped(found + 1, viewControllers().end());
    // Popping to the screen already on top changes nothing and returns an empty list.
    if (!popped.empty())
        changeStack(std::move(stack), animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    if (viewControllers().empty())
        return {};
    return popToViewController(viewControllers().front(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    if (refuseWhileTransitioning("stack change"))
        return;
    changeStack(distinct(std::move(controllers)), animated);
}

void NavigationController::changeStack(std::vector<std::shared_ptr<ViewController>> stack, bool animated) {
    auto self = std::static_pointer_cast<NavigationController>(sharedController());
    auto oldTop = topViewController();
    auto newTop = stack.empty() ? nullptr : stack.back();
    // Both differences are taken before the stack is replaced. Going from A, B, C to D, A gives B
    // and C as leaving and D as arriving.
    auto leaving = without(viewControllers(), stack);
    auto arriving = without(stack, viewControllers());

    for (const auto& controller : leaving)
        controller->willMoveToParentViewController(nullptr);
    // Arriving screens gain their parent here, but didMoveToParentViewController() waits for
    // finishMoves. The assignment that follows settles the order and drops the leaving screens
    // from the list.
    for (const auto& controller : arriving)
        addChildViewController(controller);
    // Leaving screens keep their parent until the transition is over.
    children_ = stack;
    updateBarItems();

    // Run once, either at once or when the transition ends. Holding self keeps the controller
    // alive until then.
    auto finishMoves = [self, leaving, arriving] {
        for (const auto& controller : leaving) {
            if (controller != self->topViewController() && controller->isViewLoaded() &&
                controller->viewIfLoaded()->superview() == self->viewIfLoaded())
                controller->viewIfLoaded()->removeFromSuperview();
            controller->removeFromParentViewController();
        }
        for (const auto& controller : arriving)
            controller->didMoveToParentViewController(self);
    };

    const bool onScreen = isViewLoaded() && appearanceState() == AppearanceState::Appeared;
    // Off screen, or when only screens below the top changed, there is no transition: no delegate
    // call, no appearance calls from here and no coordinator.
    if (!onScreen || oldTop == newTop) {
        if (oldTop && oldTop != newTop && oldTop->isViewLoaded())
            oldTop->viewIfLoaded()->removeFromSuperview();
        placeTopView(newTop, nullptr);
        finishMoves();
        return;
    }

    // Set before the delegate and the screens are called, so a push or pop from those callbacks is
    // refused.
    transitioning_ = true;
    auto coordinator = TransitionCoordinator::create(animated, false, TransitionDuration::kNavigation);
    // Available to the callbacks below, and played only after they have run.
    transitionCoordinator_ = coordinator;
    // These flags are set before the appearance calls, so the screens can tell a push or pop from
    // being covered or uncovered. They are cleared after finishMoves.
    if (oldTop)
        oldTop->movingFromParent_ = contains(leaving, oldTop);
    if (newTop)
        newTop->movingToParent_ = contains(arriving, newTop);
    auto delegate = delegate_.lock();
    if (delegate && newTop)
        delegate->navigationControllerWillShow(*this, *newTop, animated);
    if (oldTop)
        oldTop->beginAppearanceTransition(false, animated);
    if (newTop) {
        newTop->beginAppearanceTransition(true, animated);
        // A screen coming back slides in from under the one leaving.
        placeTopView(newTop, contains(leaving, oldTop) ? oldTop : nullptr);
    }

    // A new screen comes in from the right and pushes the old one out to the
    // left; a screen coming back comes from the left.
    const double width = viewIfLoaded()->bounds().size.width;
    // With a width of 320, a push starts the new screen at 320 and sends the old one to -320; a
    // pop starts the returning screen at -320 and sends the old one to 320.
    const double shift = newTop && contains(arriving, newTop) ? width : -width;
    std::vector<TransitionMove> moves;
    if (newTop)
        moves.push_back(TransitionMove::in(newTop->viewIfLoaded(), {shift, 0}));
    if (oldTop && oldTop->isViewLoaded())
        moves.push_back(TransitionMove::out(oldTop->viewIfLoaded(), {-shift, 0}));

    coordinator->playAlongside(TransitionDuration::kNavigation);
    runTransition(animated, TransitionDuration::kNavigation, moves,
                  [self, oldTop, newTop, animated, finishMoves, coordinator] {
        // A covered screen stays in the stack but its view leaves the hierarchy; placeTopView()
        // puts it back when it returns to the top.
        if (oldTop && oldTop->isViewLoaded() && oldTop != self->topViewController())
            oldTop->viewIfLoaded()->removeFromSuperview();
        if (oldTop)
            oldTop->endAppearanceTransition();
        if (newTop)
            newTop->endAppearanceTransition();
        finishMoves();
        if (oldTop)
            oldTop->movingFromParent_ = false;
        if (newTop)
            newTop->movingToParent_ = false;
        // Cleared before the delegate hears of the end, so it may start another push or pop from
        // that call.
        self->transitioning_ = false;
        if (auto delegate = self->delegate_.lock(); delegate && newTop)
            delegate->navigationControllerDidShow(*self, *newTop, animated);
        self->endCoordinator(coordinator);
    });
}

void NavigationController::endCoordinator(const std::shared_ptr<TransitionCoordinator>& coordinator) {
    // The delegate may already have started a new transition with its own coordinator, which must
    // not be cleared here. The old one is finished either way.
    if (transitionCoordinator_ == coordinator)
        transitionCoordinator_.reset();
    coordinator->finish();
}

} // namespace ui
