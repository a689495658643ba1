/*
 * Shows alerts in windows of their own and takes them through their dismissal. A list shared by
 * all alerts owns each shown alert and its window, while the alert refers to its window weakly.
 * Taps and system cancels both report their event first and then go through
 * dismissWithClickedButtonIndex(), which hides the window, hands back key status and drops the
 * list entry. The visible_ flag guards each of these paths.
 */
#include "platform/ui/controls/AlertViewBase.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/view/Touch.h"
#include "platform/ui/view/Window.h"

#include <algorithm>

namespace ui {

namespace {

struct Shown {
    std::shared_ptr<AlertViewBase> alert;
    std::shared_ptr<Window> window;
};

std::vector<Shown>& shownAlerts() {
    static std::vector<Shown> shown;
    return shown;
}

} // namespace

AlertViewBase::AlertViewBase(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::white(0.97));
    layer().setCornerRadius(12);
    setClipsToBounds(true);
}

AlertViewBase::~AlertViewBase() = default;

void AlertViewBase::setTitle(std::string title) {
    title_ = std::move(title);
    setNeedsDisplay();
}

long AlertViewBase::addButtonWithTitle(std::string title) {
    buttonTitles_.push_back(std::move(title));
    setNeedsDisplay();
    return numberOfButtons() - 1;
}

std::string AlertViewBase::buttonTitleAtIndex(long index) const {
    if (index < 0 || index >= numberOfButtons())
        return {};
    return buttonTitles_[static_cast<size_t>(index)];
}

void AlertViewBase::present(Point center) {
    // A second call while shown would otherwise add another window and list entry.
    if (visible_)
        return;
    auto window = Window::create();
    window->setWindowLevel(Window::LevelAlert);
    window->setBackgroundColor(Color::black().withAlpha(0.4));
    setBounds(Rect(Point{}, Size{kWidth, contentHeight()}));
    setCenter(center);
    window->addSubview(sharedView());
    // Must be read before the new window becomes key, or dismissal would have no earlier window to
    // return to.
    previousKeyWindow_ = Window::keyWindow();
    window_ = window;
    visible_ = true;
    shownAlerts().push_back({std::static_pointer_cast<AlertViewBase>(sharedView()), window});
    window->makeKeyAndVisible();
}

void AlertViewBase::tapButton(long index) {
    if (!visible_ || index < 0 || index >= numberOfButtons())
        return;
    // The delegate may release or dismiss the alert while handling the click, so a reference is
    // held. If it did dismiss it, the call below finds visible_ false and does nothing.
    auto protector = sharedView();
    notifyClicked(index);
    dismissWithClickedButtonIndex(index, true);
}

void AlertViewBase::cancel() {
    if (!visible_)
        return;
    auto protector = sharedView();
    notifyCancel();
    // Not animated, so did-dismiss is reported before this returns. The index is kNoButton when
    // there is no cancel button.
    dismissWithClickedButtonIndex(cancelButtonIndex_, false);
}

// The index is passed on to the delegate unchecked, so kNoButton is possible here.
void AlertViewBase::dismissWithClickedButtonIndex(long index, bool animated) {
    if (!visible_)
        return;
    auto self = std::static_pointer_cast<AlertViewBase>(sharedView());
    notifyWillDismiss(index);
    visible_ = false;
    if (auto window = window_.lock()) {
        window->setHidden(true);
        removeFromSuperview();
    }
    // A window that was hidden or destroyed in the meantime doesn't get key status back.
    if (auto previous = previousKeyWindow_.lock(); previous && !previous->isHidden())
        previous->makeKeyWindow();
    auto& shown = shownAlerts();
    // This drops the list's ownership of the alert and its window; `self` keeps the alert alive
    // for the report that follows.
    std::erase_if(shown, [&](const Shown& entry) { return entry.alert == self; });
    if (!animated) {
        notifyDidDismiss(index);
        return;
    }
    // The alert stays alive until its closing animation is over.
    base::RunLoop::main().performAfter(kDismissDuration, [self, index] { self->notifyDidDismiss(index); });
}

void AlertViewBase::touchesEnded(const Touches& touches, const Event&) {
    if (touches.empty())
        return;
    // Only the first touch counts, and its position on lifting decides; outside the buttons
    // nothing happens.
    Point point = touches.front()->locationInView(this);
    for (long index = 0; index < numberOfButtons(); ++index) {
        if (buttonFrame(index).contains(point)) {
            tapButton(index);
            return;
        }
    }
}

// Returns a copy, so a caller can dismiss alerts while going through it.
std::vector<std::shared_ptr<AlertViewBase>> AlertViewBase::visible() {
    std::vector<std::shared_ptr<AlertViewBase>> alerts;
    for (const auto& entry : shownAlerts())
        alerts.push_back(entry.alert);
    return alerts;
}

void AlertViewBase::resetForTesting() {
    // Taking the entries out first leaves the shared list empty while the alerts are detached.
    auto shown = std::move(shownAlerts());
    shownAlerts().clear();
    for (auto& entry : shown) {
        entry.alert->visible_ = false;
        entry.alert->removeFromSuperview();
    }
}

} // namespace ui
