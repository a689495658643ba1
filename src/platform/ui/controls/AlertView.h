#pragma once

#include "platform/ui/controls/AlertViewBase.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class AlertView;

// Hears what happens to an alert; every call has a do-nothing default.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView& /*alert*/, long /*buttonIndex*/) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView& /*alert*/, long /*buttonIndex*/) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView& /*alert*/, long /*buttonIndex*/) {}
    // The system took the alert away; the dismissal with the cancel
    // button's index follows.
    virtual void alertViewCancel(AlertView& /*alert*/) {}
};

// A centred message box with a title, a message and buttons. The cancel
// button, when given, is index 0 and the other buttons follow in order; by
// the program's convention a confirming button is index 1. The delegate is
// held weakly: once it is gone, taps still close the alert and tell no one.
class AlertView : public AlertViewBase {
public:
    static std::shared_ptr<AlertView> create(std::string title, std::string message,
                                             std::weak_ptr<AlertViewDelegate> delegate = {},
                                             std::string cancelButtonTitle = {},
                                             std::vector<std::string> otherButtonTitles = {});

    const std::string& message() const { return message_; }
    void setMessage(std::string message);
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // The index of the first button that is not the cancel button.
    long firstOtherButtonIndex() const;

    // Shows the alert centred on the screen above every other window.
    void show();

    // The alerts on screen, oldest first.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();

protected:
    // For the framework's alerts that add behaviour of their own.
    AlertView() : AlertViewBase(Rect()) {}

    std::string detailText() const override { return message_; }
    bool placesTwoButtonsInARow() const override { return true; }
    void notifyClicked(long index) override;
    void notifyWillDismiss(long index) override;
    void notifyDidDismiss(long index) override;
    void notifyCancel() override;

private:
    std::string message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
};

} // namespace ui
