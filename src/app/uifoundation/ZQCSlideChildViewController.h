#pragma once

#include "app/uifoundation/ZQCBaseViewController.h"

#include "platform/ui/view/GestureRecognizer.h"
#include "platform/ui/view/GestureRecognizerDelegate.h"

#include <memory>

namespace ui {
class PanGestureRecognizer;
}

// A child screen lying over its host with a side bar that slides in from
// the right edge. The host puts the child's view over its own, toggles the
// bar with showHideSidebar() and forwards its own pans to panDetected().
// While the bar is closed the child's view is hidden, so the host gets every
// touch; while it is open, a tap left of the bar closes it.
class ZQCSlideChildViewController : public ZQCBaseViewController, public ui::GestureRecognizerDelegate {
public:
    static constexpr double kDefaultSlideLength = 262;
    static constexpr double kAnimationDuration = 0.3;

    static std::shared_ptr<ZQCSlideChildViewController> create(unsigned directionType, double slideLength);

    // The side bar; subclasses put their content into it.
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    void setContentView(std::shared_ptr<ui::View> view) { contentView_ = std::move(view); }
    unsigned directionType() const { return directionType_; }
    double slideLength() const { return slideLength_; }
    bool isMoving() const { return isMoving_; }

    bool isSidebarShown() const;
    void showHideSidebar();
    void beginShowSidebar();
    void autoShowHideSidebar();
    void setSidebarOriginX(double x);
    void setSidebarOffset(double offset);

    // The host's pan; the location is taken in the child's view.
    void panDetected(ui::PanGestureRecognizer& pan);
    void panDetected(ui::GestureRecognizerState state, ui::Point location);

    // Hooks: the bar is about to open at the end of a pan; it has opened;
    // it has closed.
    virtual void slideToRightOccured() {}
    virtual void sidebarDidShown() {}
    virtual void sidebarDidHide() {}

    // Only touches left of the open bar reach the closing tap.
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

    void viewDidLoad() override;

protected:
    ZQCSlideChildViewController(unsigned directionType, double slideLength);

private:
    double closedX() const;
    double openX() const;
    double sidebarX() const;
    void animateTo(double x, bool open, bool sendHook);

    std::shared_ptr<ui::View> contentView_;
    unsigned directionType_;
    double slideLength_;
    ui::Point startTouchPotin_;
    double startContentOriginX_ = 0;
    bool isMoving_ = false;
};
