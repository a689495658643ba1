/*
 * Builds a message box from its texts, shows it at the centre of the screen and passes its events
 * to the delegate. Window handling, taps and dismissal come from the base class, which calls the
 * notify methods here.
 */
#include "platform/ui/controls/AlertView.h"

#include "platform/ui/view/Screen.h"

namespace ui {

std::shared_ptr<AlertView> AlertView::create(std::string title, std::string message,
                                             std::weak_ptr<AlertViewDelegate> delegate, std::string cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles) {
    std::shared_ptr<AlertView> alert(new AlertView());
    alert->setTitle(std::move(title));
    alert->message_ = std::move(message);
    alert->delegate_ = std::move(delegate);
    // Added before the others so that it gets index 0. Without a cancel title the other buttons
    // start at 0 and the cancel index stays kNoButton.
    if (!cancelButtonTitle.empty())
        alert->setCancelButtonIndex(alert->addButtonWithTitle(std::move(cancelButtonTitle)));
    for (auto& other : otherButtonTitles)
        alert->addButtonWithTitle(std::move(other));
    return alert;
}

// Redraws but doesn't resize: the box gets its height in present(), so set the message before
// show().
void AlertView::setMessage(std::string message) {
    message_ = std::move(message);
    setNeedsDisplay();
}

// With the cancel button at 0 this gives 1 if there is a second button. With no cancel button it
// gives 0, and with nothing but a cancel button kNoButton.
long AlertView::firstOtherButtonIndex() const {
    for (long index = 0; index < numberOfButtons(); ++index) {
        if (index != cancelButtonIndex())
            return index;
    }
    return kNoButton;
}

void AlertView::show() {
    present(Screen::main().bounds().center());
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() {
    std::vector<std::shared_ptr<AlertView>> alerts;
    // Filters the list shared with action sheets and keeps its order.
    for (auto& shown : visible()) {
        if (auto alert = std::dynamic_pointer_cast<AlertView>(shown))
            alerts.push_back(std::move(alert));
    }
    return alerts;
}

void AlertView::notifyClicked(long index) {
    if (auto delegate = delegate_.lock())
        delegate->alertViewClickedButtonAtIndex(*this, index);
}

void AlertView::notifyWillDismiss(long index) {
    if (auto delegate = delegate_.lock())
        delegate->alertViewWillDismissWithButtonIndex(*this, index);
}

void AlertView::notifyDidDismiss(long index) {
    if (auto delegate = delegate_.lock())
        delegate->alertViewDidDismissWithButtonIndex(*this, index);
}

void AlertView::notifyCancel() {
    if (auto delegate = delegate_.lock())
        delegate->alertViewCancel(*this);
}

} // namespace ui
