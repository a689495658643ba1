/*
 * Runs a window's life: creation, showing, its root controller and view, event delivery, deferred
 * layout and loss of focus. The factories finish each window by giving it a touch dispatcher and
 * entering it in the shared window list, which also tracks the key window. Changing the root
 * controller swaps the root view between the start and end of the appearance transitions.
 */
#include "platform/ui/view/Window.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/view/Event.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TouchDispatcher.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/view/WindowList.h"

namespace ui {

std::shared_ptr<Window> Window::create() {
    return create(Screen::main().bounds());
}

std::shared_ptr<Window> Window::create(const Rect& frame) {
    return finishCreating(std::shared_ptr<Window>(new Window(frame)));
}

std::shared_ptr<Window> Window::finishCreating(std::shared_ptr<Window> window) {
    // The dispatcher is made from a shared pointer to the window, which does not exist yet inside
    // the constructor.
    window->dispatcher_ = TouchDispatcher::create(window);
    WindowList::shared().add(window);
    return window;
}

Window::Window(const Rect& frame) : View(frame) {
    hidden_ = true;
}

Window::~Window() = default;

std::shared_ptr<Window> Window::keyWindow() {
    return WindowList::shared().keyWindow();
}

void Window::makeKeyAndVisible() {
    // Read before the window is shown, so calling this again on a visible window sends no second
    // round of appearance calls.
    const bool appearing = isHidden();
    setHidden(false);
    if (appearing && rootViewController_) {
        rootViewController_->beginAppearanceTransition(true, false);
        rootViewController_->endAppearanceTransition();
    }
    WindowList::shared().bringToFront(*this);
    makeKeyWindow();
}

void Window::makeKeyWindow() {
    WindowList::shared().setKeyWindow(std::static_pointer_cast<Window>(sharedView()));
}

bool Window::isKeyWindow() const {
    return WindowList::shared().keyWindow().get() == this;
}

void Window::setRootView(const std::shared_ptr<View>& view) {
    auto previous = rootView_.lock();
    if (previous == view)
        return;
    // The old root view may have been moved elsewhere since; it is then left where it is.
    if (previous && previous->superview().get() == this)
        previous->removeFromSuperview();
    rootView_ = view;
    if (!view)
        return;
    view->setFrame(bounds());
    // With no margins the flexible size takes the whole change: a window going from 400 to 800
    // wide takes its root view along.
    view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    addSubview(view);
}

void Window::setRootViewController(const std::shared_ptr<ViewController>& controller) {
    auto previous = rootViewController_;
    if (previous == controller)
        return;
    // A hidden window sends no transitions here; makeKeyAndVisible() sends them to whichever
    // controller is set by then.
    const bool shown = !isHidden();
    if (previous && shown)
        previous->beginAppearanceTransition(false, false);
    if (controller && shown)
        controller->beginAppearanceTransition(true, false);
    rootViewController_ = controller;
    setRootView(controller ? controller->view() : nullptr);
    if (previous && shown)
        previous->endAppearanceTransition();
    if (controller && shown)
        controller->endAppearanceTransition();
}

void Window::sendEvent(const Event& event) {
    dispatcher_->dispatch(event);
}

Point Window::convertPointFromScreen(Point point) const {
    auto fromScreen = transformToSuperview().inverted();
    return fromScreen ? fromScreen->apply(point) : point;
}

Point Window::convertPointToScreen(Point point) const {
    return transformToSuperview().apply(point);
}

void Window::scheduleLayoutPass() {
    if (layoutScheduled_)
        return;
    layoutScheduled_ = true;
    // Like the platform, layout waits for the end of the current turn so
    // that a burst of changes costs one pass.
    base::RunLoop::main().post([weak = std::weak_ptr<Window>(std::static_pointer_cast<Window>(sharedView()))] {
        if (auto window = weak.lock()) {
            // Cleared before layout, so a pass requested while laying out is posted for later
            // rather than ignored.
            window->layoutScheduled_ = false;
            window->layoutIfNeeded();
            base::NotificationCenter::defaultCenter().post(kDidLayoutNotification, window);
        }
    });
}

void Window::dropFirstResponderWithin(const View& view) {
    auto current = std::dynamic_pointer_cast<View>(firstResponder_.lock());
    if (current && current->isDescendantOf(&view))
        dropFirstResponder();
}

void Window::dropFirstResponder() {
    // The local pointer keeps the responder alive through its hook, which runs after the focus is
    // cleared. Unlike resignFirstResponder(), this does not ask canResignFirstResponder().
    auto current = firstResponder_.lock();
    firstResponder_.reset();
    if (auto view = std::dynamic_pointer_cast<View>(current))
        view->didResignFirstResponder();
}

} // namespace ui
