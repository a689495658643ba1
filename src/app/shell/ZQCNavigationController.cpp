/*
 * Guards a navigation stack against overlapping transitions. Pushes and the usual pops ask
 * `refused()` first, then set a flag through `lock`, which also starts a watchdog. Once the new
 * screen is shown a timer clears the flags through `enableLock`; when the platform moved nothing,
 * they are cleared at once. The same callbacks switch the swipe back and the side menu, which is
 * enabled only at the root and outside visitor mode. Rotation is decided by the top screen or what
 * it presents.
 */
#include "app/shell/ZQCNavigationController.h"

#include "app/shell/ZQCSideMenuManager.h"
#include "app/shell/ZQCTabBarController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/uifoundation/ZQCBaseViewController.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Timer.h"
#include "platform/ui/view/PanGestureRecognizer.h"

#include <algorithm>

namespace {

bool navigationIsVisitor() {
    return ZQCAccountSettings::sharedSettings()->isVisitorMode();
}

} // namespace

std::shared_ptr<ZQCNavigationController>
ZQCNavigationController::create(const std::shared_ptr<ui::ViewController>& root) {
    auto controller = std::shared_ptr<ZQCNavigationController>(new ZQCNavigationController());
    // The pointer shares ownership with `controller` but points at its delegate side. It needs an
    // existing shared owner, so this cannot move into the constructor.
    controller->setDelegate(std::shared_ptr<ui::NavigationControllerDelegate>(controller, controller.get()));
    // The root is set directly: `pushViewController` would take the guard for a screen that needs
    // no transition.
    if (root)
        controller->setViewControllers({root}, false);
    controller->addObservers();
    return controller;
}

ZQCNavigationController::~ZQCNavigationController() {
    base::NotificationCenter::defaultCenter().removeObserver(std::weak_ptr<void>(base::weakFrom(*this)));
    // The timer callbacks hold only weak pointers, so a late one would find nobody; stopping them
    // here just leaves none scheduled.
    if (releaseTimer_)
        releaseTimer_->invalidate();
    if (watchdog_)
        watchdog_->invalidate();
}

void ZQCNavigationController::viewDidLoad() {
    NavigationController::viewDidLoad();
    isPopAnimating_ = false;
    auto popGesture = interactivePopGestureRecognizer();
    // As the gesture's delegate, this class decides in `gestureRecognizerShouldBegin` whether a
    // swipe may start; the target added next follows its progress.
    popGesture->setDelegate(std::shared_ptr<ui::GestureRecognizerDelegate>(sharedController(), this));
    popGesture->addTarget(base::weakFrom(*this), [this](ui::GestureRecognizer& r) { handlePopGesture(r); });
}

// `flag` is one of the three members that `enableLock` clears. Each call restarts the watchdog, so
// its delay counts from the latest transition.
void ZQCNavigationController::lock(bool& flag) {
    flag = true;
    // Whatever becomes of the transition, the guard opens again.
    if (watchdog_)
        watchdog_->invalidate();
    watchdog_ = base::Timer::scheduled(
        kWatchdogDelay, false,
        [weak = base::weakFrom(*this)](base::Timer&) {
            auto self = weak.lock();
            // The warning is meant for a guard still held; one released in time stays silent.
            if (self && !self->canDoAction()) {
                MXP_WARNING(-1, "navigation guard released by its watchdog");
                self->enableLock();
            }
        },
        base::RunLoopMode::Common);
}

void ZQCNavigationController::pushViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) {
    if (!controller || refused())
        return;
    const auto& stack = viewControllers();
    // A screen already anywhere in the stack is not pushed again, so a repeated request does
    // nothing.
    if (std::find(stack.begin(), stack.end(), controller) != stack.end())
        return;
    // The screen hears of the push before it joins the stack and before the guard is taken.
    if (auto base = std::dynamic_pointer_cast<ZQCBaseViewController>(controller))
        base->willPushViewControllerWithNavigationController(
            std::static_pointer_cast<ui::NavigationController>(sharedController()), animated);
    // The swipe stays off during the transition; `navigationControllerDidShow` turns it on again.
    interactivePopGestureRecognizer()->setEnabled(false);
    lock(isPushing_);
    if (auto menu = sideMenu(); menu && menu->isLeftMenuShowing())
        menu->hideMenuViewController();
    // The size is read before the push, so 1 means that the root is being left.
    if (navigationIsVisitor() || stack.size() == 1)
        enableSideMenu(false);
    NavigationController::pushViewController(controller, animated);
    if (topViewController() != controller)
        enableLock(); // the platform did not take it: nothing will release the guard
}

// Ends each guarded pop. If nothing moved, no callback would follow to release the guard, so it
// opens here; otherwise it stays closed until the timed release.
template <class Result> Result ZQCNavigationController::finishPop(Result result, bool moved) {
    if (!moved)
        enableLock();
    return result;
}

std::shared_ptr<ui::ViewController> ZQCNavigationController::popViewController(bool animated) {
    // The last screen cannot be popped; the check comes before the lock, so a refused call leaves
    // the guard as it was.
    if (viewControllers().size() == 1 || refused())
        return nullptr;
    lock(isPopping_);
    auto popped = NavigationController::popViewController(animated);
    return finishPop(popped, popped != nullptr);
}

std::vector<std::shared_ptr<ui::ViewController>>
ZQCNavigationController::popToViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) {
    if (viewControllers().size() == 1 || refused())
        return {};
    lock(isPopping_);
    auto popped = NavigationController::popToViewController(controller, animated);
    // An empty list means that no screen left the stack.
    return finishPop(popped, !popped.empty());
}

std::vector<std::shared_ptr<ui::ViewController>> ZQCNavigationController::popToRootViewController(bool animated) {
    if (viewControllers().size() == 1 || refused())
        return {};
    lock(isPopping_);
    // The platform's pop to the root goes through the virtual pop to a
    // screen, which the guard just taken would refuse.
    auto popped = NavigationController::popToViewController(viewControllers().front(), animated);
    return finishPop(popped, !popped.empty());
}

// Works only when the bottom screen is the tab bar. Unlike the other pops it neither asks the
// guard nor takes it, so a running transition does not make it give up.
std::vector<std::shared_ptr<ui::ViewController>> ZQCNavigationController::popToTopViewController(bool animated) {
    const auto& stack = viewControllers();
    if (stack.empty() || !std::dynamic_pointer_cast<ZQCTabBarController>(stack.front()))
        return {};
    return NavigationController::popToViewController(stack.front(), animated);
}

// A new call replaces the waiting timer, so several calls in a row end in one release, counted
// from the last.
void ZQCNavigationController::delayConstantTimeEnableLock() {
    if (releaseTimer_)
        releaseTimer_->invalidate();
    releaseTimer_ = base::Timer::scheduled(
        kReleaseDelay, false,
        [weak = base::weakFrom(*this)](base::Timer&) {
            if (auto self = weak.lock())
                self->enableLock();
        },
        base::RunLoopMode::Common);
}

// Clears all three flags, whichever was set, and stops the watchdog, which has nothing left to
// watch.
void ZQCNavigationController::enableLock() {
    isPushing_ = isPopping_ = isPopAnimating_ = false;
    if (watchdog_) {
        watchdog_->invalidate();
        watchdog_.reset();
    }
}

// Only ever turns the swipe off, so it must run after the line that turns it on. Screens not
// derived from `ZQCBaseViewController` keep the swipe.
void ZQCNavigationController::checkIfTopControllerSupportSlideBack() {
    auto top = std::dynamic_pointer_cast<ZQCBaseViewController>(topViewController());
    if (top && !top->slideBackEnabled())
        interactivePopGestureRecognizer()->setEnabled(false);
}

void ZQCNavigationController::viewDidAppear(bool animated) {
    NavigationController::viewDidAppear(animated);
    // A guard still held when the view appears gets the timed release too, instead of waiting for
    // the watchdog.
    if (!canDoAction())
        delayConstantTimeEnableLock();
}

void ZQCNavigationController::navigationControllerWillShow(ui::NavigationController& /*controller*/,
                                                           ui::ViewController& shown, bool /*animated*/) {
    // During a swipe back the recogniser must stay enabled, because disabling it would cancel the
    // swipe in progress.
    if (&shown == topViewController().get() && !isPopAnimating_)
        interactivePopGestureRecognizer()->setEnabled(false);
    // With one screen in the stack the menu is enabled, with two it is not; for a visitor it is
    // off in both cases.
    enableSideMenu(!navigationIsVisitor() && viewControllers().size() == 1);
}

void ZQCNavigationController::navigationControllerDidShow(ui::NavigationController& /*controller*/,
                                                          ui::ViewController& /*shown*/, bool /*animated*/) {
    interactivePopGestureRecognizer()->setEnabled(true);
    checkIfTopControllerSupportSlideBack();
    delayConstantTimeEnableLock();
}

void ZQCNavigationController::handlePopGesture(ui::GestureRecognizer& recognizer) {
    if (ui::isUnderWay(recognizer.state())) {
        // The state is reported repeatedly while the finger moves; locking once keeps the watchdog
        // from being restarted each time.
        if (!isPopAnimating_)
            lock(isPopAnimating_);
    } else {
        // Finished and cancelled swipes both end here, so the guard opens even when no screen was
        // popped.
        delayConstantTimeEnableLock();
    }
}

bool ZQCNavigationController::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    if (&recognizer != interactivePopGestureRecognizer().get())
        return false;
    // Thread pages close their floating buttons; other screens ignore it.
    if (auto top = std::dynamic_pointer_cast<ZQCBaseViewController>(topViewController()))
        top->startSliderWithIOS7Gesture();
    // A swipe needs a screen to go back to, an open guard and no transition under way.
    return viewControllers().size() > 1 && canDoAction() && !isTransitioning();
}

bool ZQCNavigationController::gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer& /*recognizer*/,
                                                                             ui::GestureRecognizer& /*other*/) {
    return false;
}

bool ZQCNavigationController::gestureRecognizerShouldBeRequiredToFailBy(ui::GestureRecognizer& /*recognizer*/,
                                                                        ui::GestureRecognizer& /*other*/) {
    // Other recognisers wait until the swipe back has failed, so a scrolling view beneath does not
    // take the touch first.
    return true;
}

// A screen presented over the top one decides before it; an empty stack allows portrait only.
ui::InterfaceOrientationMask ZQCNavigationController::supportedInterfaceOrientations() const {
    auto top = topViewController();
    if (!top)
        return ui::InterfaceOrientations::Portrait;
    if (auto presented = top->presentedViewController())
        return presented->supportedInterfaceOrientations();
    return top->supportedInterfaceOrientations();
}

// Asks the same screen as `supportedInterfaceOrientations`, so the two answers fit together; an
// empty stack does not rotate.
bool ZQCNavigationController::shouldAutorotate() const {
    auto top = topViewController();
    if (!top)
        return false;
    if (auto presented = top->presentedViewController())
        return presented->shouldAutorotate();
    return top->shouldAutorotate();
}

// Null when this controller is not inside a `ZQCSideMenuManager`, for example when presented by
// itself; callers then leave the menu alone.
std::shared_ptr<ZQCSideMenuManager> ZQCNavigationController::sideMenu() const {
    return std::dynamic_pointer_cast<ZQCSideMenuManager>(sideMenuViewController(*this));
}

void ZQCNavigationController::enableSideMenu(bool enable) const {
    if (auto menu = sideMenu())
        menu->enableSideMenu(enable);
}
