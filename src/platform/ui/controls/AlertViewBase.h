#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class Window;

// What alerts and action sheets share: a title, buttons by index, a cancel
// button, and being shown in a window of their own above the others until a
// button dismisses them.
//
// The order of a tap is the platform's: clicked, will-dismiss, the alert
// leaves the screen, and did-dismiss once the closing animation (kDismissDuration
// on the run-loop clock) is over. A shown alert is kept alive by the list of
// visible alerts until it is dismissed.
class AlertViewBase : public View {
public:
    static constexpr double kDismissDuration = 0.25;
    static constexpr long kNoButton = -1;

    ~AlertViewBase() override;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);

    // The new button's index.
    long addButtonWithTitle(std::string title);
    long numberOfButtons() const { return static_cast<long>(buttonTitles_.size()); }
    // Empty outside the buttons.
    std::string buttonTitleAtIndex(long index) const;
    long cancelButtonIndex() const { return cancelButtonIndex_; }
    void setCancelButtonIndex(long index) { cancelButtonIndex_ = index; }

    bool isVisible() const { return visible_; }

    // Closes the alert as if `index` was chosen, without a click report.
    void dismissWithClickedButtonIndex(long index, bool animated);
    // The user taps button `index` (tests inject taps here): clicked, then
    // an animated dismissal. Nothing for an index outside the buttons or an
    // alert not shown.
    void tapButton(long index);
    // The system takes the alert away (the app went to the background):
    // the delegate's cancel, then a dismissal with the cancel button's index.
    void cancel();

    // Where button `index` lies in the alert's bounds; a touch that lifts
    // inside it taps it.
    Rect buttonFrame(long index) const;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void draw(DrawingContext& context, const Rect& rect) const override;

    // Every shown alert and sheet, oldest first.
    static std::vector<std::shared_ptr<AlertViewBase>> visible();
    // Forgets every shown alert without telling anyone.
    static void resetForTesting();

protected:
    explicit AlertViewBase(const Rect& frame);

    static constexpr double kWidth = 270;
    static constexpr double kButtonHeight = 44;

    // Puts the alert in an alert-level window over the screen with its
    // centre at `center` (screen coordinates), sized for its texts and
    // buttons, and makes that window key.
    void present(Point center);
    // The text under the title (an alert's message).
    virtual std::string detailText() const { return {}; }
    // Two buttons side by side rather than stacked.
    virtual bool placesTwoButtonsInARow() const { return false; }
    const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }

    // Title and detail text, then the buttons.
    double contentHeight() const;

    virtual void notifyClicked(long index) = 0;
    virtual void notifyWillDismiss(long index) = 0;
    virtual void notifyDidDismiss(long index) = 0;
    virtual void notifyCancel() = 0;

private:
    // Title and detail text, then the buttons.
    double headerHeight() const;
    // Positions top to bottom: the cancel button last when stacked, first
    // when in a row.
    long slotOfButton(long index) const;

    std::string title_;
    std::vector<std::string> buttonTitles_;
    long cancelButtonIndex_ = kNoButton;
    bool visible_ = false;
    std::weak_ptr<Window> window_;
    std::weak_ptr<Window> previousKeyWindow_;
};

} // namespace ui
